// Waits on the intro screen, then opens the main menu. It reacts to no pointer input.
#pragma once

#include "runtime/component.hpp"
#include "runtime/screen.hpp"

namespace wg {

class intro_timer : public Component {
 public:
  static constexpr long wait_frames = 150;
  intro_timer(const Kind& kind, ScreenId main_menu) : Component(kind), main_menu_(main_menu) {}
  void on_create(Runtime&) override { timer0 = wait_frames; }
  void on_timer(Runtime& rt) override;

 private:
  ScreenId main_menu_;
};

}  // namespace wg
