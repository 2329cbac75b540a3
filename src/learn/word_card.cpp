#include "learn/word_card.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void word_card::on_create(Runtime&) {
  dx = xscale;
  dy = yscale;
  timer0 = delay_frames;
}

void word_card::on_timer(Runtime& rt) {
  rt.sound().play(sound_, 0);
}

void word_card::on_press(Runtime& rt) {
  xscale += grow;
  yscale += grow;
  rt.sound().stop_all();
}

void word_card::on_release(Runtime&) {
  xscale = dx;
  yscale = dy;
  timer0 = delay_frames;
}

void word_card::on_leave(Runtime&) {
  xscale = dx;
  yscale = dy;
}

void word_card::on_outside(Runtime& rt) {
  rt.sound().stop_all();
}

}  // namespace wg
