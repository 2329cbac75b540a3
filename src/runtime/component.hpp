// A placed object of one kind. Kinds derive from Component and override the handlers they
// have; every handler receives the runtime so that it can look up, create and destroy
// components, play sounds and ask for screen changes.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <utility>

#include "runtime/frames_idle.hpp"
#include "runtime/geometry.hpp"
#include "runtime/kind.hpp"

namespace wg {

class Runtime;

class Component {
 public:
  explicit Component(const Kind& kind) : kind_(&kind) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Called once, right after the component is placed; may create or destroy others.
  virtual void on_create(Runtime&) {}
  // Called once per frame, in component order, after timers and pointer events.
  virtual void on_frame(Runtime&) {}
  // How many coming frames, with no pointer event or notification, this component's frame
  // handler certainly leaves everything as it is (no change to any component, no sound, no
  // request of any kind); 0 when the next one may not. Timers are counted by the runtime. A
  // kind that overrides on_frame overrides this too; the window loop sleeps through such frames.
  virtual long frames_idle(const Runtime&) const { return idle_for_ever; }
  // Called when timer 0 counts down to zero.
  virtual void on_timer(Runtime&) {}
  // The left button went down with the pointer inside this component's box.
  virtual void on_press(Runtime&) {}
  // The left button went up with the pointer inside this component's box.
  virtual void on_release(Runtime&) {}
  // The left button went up anywhere; every component receives it.
  virtual void on_release_anywhere(Runtime&) {}
  // The pointer moved from inside this component's box to outside it.
  virtual void on_leave(Runtime&) {}
  // The box came to lie wholly outside the screen area.
  virtual void on_outside(Runtime&) {}
  // Destroyed by a lookup (not by a screen change); the fields stay readable afterwards.
  virtual void on_destroy(Runtime&) {}
  // An asynchronous notification map from the advertising service.
  virtual void on_notify(Runtime&, const nlohmann::json&) {}

  const Kind& kind() const { return *kind_; }
  bool alive() const { return alive_; }

  // The box follows the position and both scales about the picture's origin.
  Box box() const {
    const Picture& p = kind_->picture();
    double l = x - p.ox * xscale;
    double t = y - p.oy * yscale;
    double r = l + p.w * xscale;
    double b = t + p.h * yscale;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    return {l, t, r, b};
  }

  double x = 0, y = 0;            // position
  double xstart = 0, ystart = 0;  // where the screen data (or the creator) placed it
  double xscale = 1, yscale = 1;
  double depth = 0;  // smaller is drawn in front
  long timer0 = -1;  // frames left; not running when <= 0

 private:
  friend class Runtime;
  const Kind* kind_;
  bool alive_ = true;
  bool outside_ = false;  // last outside state, so the event is reported once per entry
};

}  // namespace wg
