// The speaker of a learn screen: a member of the reveal that, at half size, says the word of
// the open screen from its category's table, once. Tapping it does nothing.
#pragma once

#include <string>
#include <unordered_map>

#include "learn/spell_button.hpp"

namespace wg {

class word_speaker : public spell_button {
 public:
  word_speaker(const Kind& kind, const Kind& family, const LearnTables& tables,
               const std::unordered_map<int, std::string>& sounds)
      : spell_button(kind, family, tables), sounds_(sounds) {}
  void on_create(Runtime& rt) override;
  void on_frame(Runtime& rt) override;
  long frames_idle(const Runtime& rt) const override {
    if (!sound_played && xscale > 0.5) return 0;
    return spell_button::frames_idle(rt);
  }

  bool sound_played = false;

 private:
  const std::unordered_map<int, std::string>& sounds_;
};

}  // namespace wg
