#include "looks.hpp"
#include "screens.hpp"
#include "screens/catalogue.hpp"

namespace wg::gen {

void add_quiz_screens(Builder& b) {
  for (bool hard : {false, true}) {
    for (int n = 1; n <= Catalogue::quiz_count; ++n) {
      b.screen(Catalogue::quiz_name(hard, n),
               {Comp{"backdrop:quiz", 0, 0, 1, 1, layout::backdrop_depth}, Comp{"quiz_close_button", layout::edge, layout::edge}});
    }
  }
}

}  // namespace wg::gen
