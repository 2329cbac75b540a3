// The window's icon, from a PNG among the app's data (assets/icon/wordgarden.png).
#pragma once

#include <SDL.h>

#include "platform/sdl/sdl_handles.hpp"

namespace wg {

// Decodes the picture in png and closes png; null when png is null or does not decode.
SurfacePtr load_window_icon(SDL_RWops* png);

// Sets the picture in png as window's icon and closes png. Does nothing more when png is null
// or does not decode: the window keeps the icon it has.
void set_window_icon(SDL_Window* window, SDL_RWops* png);

}  // namespace wg
