#include "widgets/wiggle_button.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void wiggle_button::on_release(Runtime& rt) {
  anim.start();
  rt.sound().play("snd_button", 0);
}

void wiggle_button::on_frame(Runtime& rt) {
  if (anim.update(xscale, yscale, 1)) act(rt);
}

void quit_button::act(Runtime& rt) {
  const std::string& here = rt.current_screen_name();
  if (here == "rm_main_menu") {
    rt.end_app();
    return;
  }
  const char* target = here == "rm_animals_menu" ? "rm_learn_menu" : "rm_main_menu";
  if (auto id = rt.screen_by_name(target)) rt.change_screen(*id);
}

void rate_button::act(Runtime& rt) {
  rt.urls().open(url_);
}

void close_button::act(Runtime& rt) {
  if (auto id = rt.screen_by_name(target_)) rt.change_screen(*id);
}

void previous_button::act(Runtime& rt) {
  rt.change_to_previous();
}

void next_button::act(Runtime& rt) {
  rt.change_to_next();
}

}  // namespace wg
