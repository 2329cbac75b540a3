#include "learn/letter_tile.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void letter_tile::on_create(Runtime& rt) {
  spell_button::on_create(rt);
  sound_played = false;
  anim = wiggle_animation(wiggle_animation::mode::count_up, 2);
}

void letter_tile::on_frame(Runtime& rt) {
  spell_button::on_frame(rt);
  if (!sound_played && xscale > 0.5) {
    rt.sound().play(sound_, 1);
    sound_played = true;
  }
  if (anim.wiggle) anim.update(xscale, yscale, s);
}

void letter_tile::on_press(Runtime& rt) {
  if (anim.wiggle) return;
  anim.start();
  rt.sound().play(sound_, 0);
}

}  // namespace wg
