// Something the front end draws above the open screen and that may take the pointer first:
// the desktop stand-in adverts.
#pragma once

#include <SDL.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/sdl/letterbox.hpp"
#include "runtime/geometry.hpp"

namespace wg {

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
  // Notification maps that are due, taken once per logic frame after the pointer events and
  // delivered to the open screen's components in that same frame.
  virtual std::vector<nlohmann::json> take_notifications() { return {}; }
};

}  // namespace wg
