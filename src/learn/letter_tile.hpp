// A letter of the screen's word. It grows in at its turn of the reveal, says its letter as it
// passes half size, and says it again and wiggles twice around `s` when pressed.
#pragma once

#include <string>

#include "learn/spell_button.hpp"
#include "widgets/wiggle_animation.hpp"

namespace wg {

class letter_tile : public spell_button {
 public:
  letter_tile(const Kind& kind, const Kind& family, const LearnTables& tables, char letter)
      : spell_button(kind, family, tables),
        anim(wiggle_animation::mode::count_up, 2),
        sound_(std::string("snd_alphabet_") + letter) {}
  void on_create(Runtime& rt) override;
  void on_frame(Runtime& rt) override;
  void on_press(Runtime& rt) override;
  long frames_idle(const Runtime& rt) const override {
    if (anim.wiggle || (!sound_played && xscale > 0.5)) return 0;
    return spell_button::frames_idle(rt);
  }

  bool sound_played = false;
  wiggle_animation anim;

 private:
  std::string sound_;
};

}  // namespace wg
