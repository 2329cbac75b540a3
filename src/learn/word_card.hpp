// The picture card of a word: says the word 4 frames after its screen opens and 4 frames
// after every release over it; a press silences every sound and swells the card a little.
#pragma once

#include <string>

#include "runtime/component.hpp"

namespace wg {

class word_card : public Component {
 public:
  static constexpr double grow = 0.05;
  static constexpr long delay_frames = 4;

  word_card(const Kind& kind, std::string sound) : Component(kind), sound_(std::move(sound)) {}
  void on_create(Runtime&) override;
  void on_timer(Runtime&) override;
  void on_press(Runtime&) override;
  void on_release(Runtime&) override;
  void on_leave(Runtime&) override;
  void on_outside(Runtime&) override;

  double dx = 1, dy = 1;

 private:
  std::string sound_;  // the word's row of card_sounds
};

}  // namespace wg
