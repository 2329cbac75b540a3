// A menu entry: grows a little while pressed, clicks on a release over it, and opens its
// target screen 4 frames after the last such release.
#pragma once

#include "runtime/component.hpp"
#include "runtime/screen.hpp"

namespace wg {

class menu_button : public Component {
 public:
  static constexpr double grow = 0.05;
  static constexpr long delay_frames = 4;

  menu_button(const Kind& kind, ScreenId target) : Component(kind), target_(target) {}
  void on_create(Runtime&) override;
  void on_press(Runtime&) override;
  void on_leave(Runtime&) override;
  void on_release(Runtime&) override;
  void on_timer(Runtime&) override;

  double dx = 1, dy = 1;  // the placed scales, restored on leave and release

 private:
  ScreenId target_;
};

}  // namespace wg
