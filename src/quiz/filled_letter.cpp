#include "quiz/filled_letter.hpp"

#include "runtime/runtime.hpp"

namespace wg {

// Stops nothing: two letters filled in one release are heard together.
void filled_letter::on_create(Runtime& rt) {
  rt.sound().play(sound_, 0);
}

}  // namespace wg
