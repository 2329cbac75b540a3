#include "quiz/quiz_advance.hpp"

#include "content/catalogue.hpp"
#include "runtime/runtime.hpp"

namespace wg {

// The reseed only makes the sequence of drawn screens differ from run to run.
void quiz_advance::on_create(Runtime& rt) {
  rt.random().reseed_from_clock();
  timer0 = wait_frames;
}

void quiz_advance::on_timer(Runtime& rt) {
  const int roomno = rt.random().uniform(1, Catalogue::quiz_count);
  const std::string name = Catalogue::quiz_name(track_ == Track::hard, roomno);
  if (auto id = rt.screen_by_name(name)) rt.change_screen(*id);
}

}  // namespace wg
