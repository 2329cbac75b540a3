// Something the front end draws above the open screen and that may take the pointer first:
// the desktop stand-in adverts. It only draws and takes the pointer; the advertising service
// itself reaches the runtime through the platform (AdService).
#pragma once

#include <SDL.h>

#include "platform/sdl/letterbox.hpp"
#include "runtime/geometry.hpp"

namespace wg {

class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void draw(SDL_Renderer* renderer, const DesignToPixels& map) = 0;
  // A pointer event in design units. True when the overlay takes it, so that the screen below
  // does not receive it.
  virtual bool pointer(Point at, bool pressed, bool released) = 0;
  // Whether anything it draws changed since the last draw.
  virtual bool changed() const { return true; }
  // Whether nothing in it moves by itself: once drawn, it changes only through what the
  // logic's steps or the pointer do. False (the default): the loop steps at the normal rate.
  virtual bool at_rest() const { return false; }
};

}  // namespace wg
