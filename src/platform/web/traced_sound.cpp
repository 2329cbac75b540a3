#include "platform/web/traced_sound.hpp"

namespace wg {

void TracedSound::play(std::string_view name, int priority) {
  out_ << "wg sound " << name << ' ' << priority << std::endl;
  player_.play(name, priority);
}

}  // namespace wg
