#include "screens/menu_button.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void menu_button::on_create(Runtime&) {
  dx = xscale;
  dy = yscale;
}

void menu_button::on_press(Runtime&) {
  xscale += grow;
  yscale += grow;
}

void menu_button::on_leave(Runtime&) {
  xscale = dx;
  yscale = dy;
}

void menu_button::on_release(Runtime& rt) {
  xscale = dx;
  yscale = dy;
  timer0 = delay_frames;
  rt.sound().play("snd_button", 1);
}

void menu_button::on_timer(Runtime& rt) {
  rt.change_screen(target_);
}

}  // namespace wg
