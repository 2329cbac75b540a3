#include "learn/word_speaker.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void word_speaker::on_create(Runtime& rt) {
  spell_button::on_create(rt);
  sound_played = false;
}

void word_speaker::on_frame(Runtime& rt) {
  spell_button::on_frame(rt);
  if (!sound_played && xscale > 0.5) {
    auto row = sounds_.find(rt.current_screen().index);
    if (row != sounds_.end()) rt.sound().play(row->second, 1);
    sound_played = true;
  }
}

}  // namespace wg
