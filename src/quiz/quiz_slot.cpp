#include "quiz/quiz_slot.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void quiz_slot::on_destroy(Runtime& rt) {
  rt.create(*filled_, {x, y}, 0);
}

}  // namespace wg
