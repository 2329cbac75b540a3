// Which of a fixed set of voices a new sound takes: a free voice if there is one; otherwise a
// priority-1 sound takes the voice of the oldest priority-0 sound, and anything else is
// dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace wg {

struct Voice {
  bool busy = false;
  int priority = 0;
  std::uint64_t started = 0;  // a count that grows with every sound started
};

// The index of the voice to use, or nothing when the sound is to be dropped.
std::optional<int> choose_voice(std::span<const Voice> voices, int priority);

}  // namespace wg
