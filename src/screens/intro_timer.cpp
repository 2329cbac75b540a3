#include "screens/intro_timer.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void intro_timer::on_timer(Runtime& rt) {
  rt.change_screen(main_menu_);
}

}  // namespace wg
