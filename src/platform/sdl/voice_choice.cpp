#include "platform/sdl/voice_choice.hpp"

namespace wg {

std::optional<int> choose_voice(std::span<const Voice> voices, int priority) {
  std::optional<int> oldest_low;
  for (std::size_t i = 0; i < voices.size(); ++i) {
    const Voice& v = voices[i];
    if (!v.busy) return static_cast<int>(i);
    if (v.priority == 0 &&
        (!oldest_low || v.started < voices[static_cast<std::size_t>(*oldest_low)].started))
      oldest_low = static_cast<int>(i);
  }
  if (priority >= 1) return oldest_low;
  return std::nullopt;
}

}  // namespace wg
