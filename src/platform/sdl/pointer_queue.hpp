// The pointer as the app sees it: one left button. Window events are turned into design-space
// events and held, in order, until the next logic frame delivers them.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/letterbox.hpp"
#include "runtime/geometry.hpp"

namespace wg {

struct PointerEvent {
  enum class Type { move, press, release };
  Type type = Type::move;
  Point at;
};

// Window coordinates (points, as events carry them) to design units; on a high-density
// display a point spans several drawable pixels.
struct PointerMapping {
  double pixels_per_point_x = 1;
  double pixels_per_point_y = 1;
  DesignToPixels map;

  Point to_design(double x, double y) const {
    return map.to_design({x * pixels_per_point_x, y * pixels_per_point_y});
  }
};

class PointerQueue {
 public:
  // Takes the pointer part of one event: mouse motion, left-button presses and releases.
  // Touch reaches the app as these mouse events, which SDL makes from the first finger;
  // finger events themselves are ignored so that a touch is never delivered twice. True when
  // the event was taken.
  bool take(const SDL_Event& e, const PointerMapping& mapping);
  // The held events in the order they came, leaving none.
  std::vector<PointerEvent> drain();
  void clear() { events_.clear(); }
  bool empty() const { return events_.empty(); }

 private:
  std::vector<PointerEvent> events_;
};

}  // namespace wg
