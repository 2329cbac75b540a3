#include "platform/sdl/sdl_url_opener.hpp"

#include <SDL.h>

#include <string>

namespace wg {

void SdlUrlOpener::open(std::string_view url) {
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0)
    log_.line("wordgarden: cannot open " + address + ": " + SDL_GetError());
}

}  // namespace wg
