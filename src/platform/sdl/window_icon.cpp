#include "platform/sdl/window_icon.hpp"

#include <SDL_image.h>

namespace wg {

SurfacePtr load_window_icon(SDL_RWops* png) {
  if (!png) return nullptr;
  return SurfacePtr(IMG_Load_RW(png, 1));
}

void set_window_icon(SDL_Window* window, SDL_RWops* png) {
  const SurfacePtr icon = load_window_icon(png);
  if (window && icon) SDL_SetWindowIcon(window, icon.get());
}

}  // namespace wg
