// Something the front end draws above the open screen and that may take the pointer first:
// the desktop stand-in adverts.
#pragma once

#include <SDL.h>

#include "runtime/geometry.hpp"

namespace wg {

// Maps design-space units to window pixels: px = offset + design * scale.
struct DesignToPixels {
  double scale = 1;
  double offset_x = 0;
  double offset_y = 0;
};

class Overlay {
 public:
  virtual ~Overlay() = default;
  // Once per logic frame, before the runtime's frame.
  virtual void step() {}
  virtual void draw(SDL_Renderer* renderer, const DesignToPixels& map) = 0;
  // A pointer event in design units. True when the overlay takes it, so that the screen below
  // does not receive it.
  virtual bool pointer(Point at, bool pressed, bool released) = 0;
  // Whether anything it draws changed since the last draw.
  virtual bool changed() const { return true; }
};

}  // namespace wg
