#include "learn/spell_button.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void spell_button::on_create(Runtime&) {
  growth = 0.015;
  run = true;
  v = 0;
  xscale = 0;
  yscale = 0;
}

void spell_button::on_frame(Runtime& rt) {
  s = tables_.scale_of(rt.current_screen());
  if (!run) return;
  instf = rt.find_nth(family_, v);
  if (instf && instf->xscale < s) {
    if (instf == this && !grown) {
      if (xscale + growth < s) {
        xscale += growth;
        yscale += growth;
      } else {
        xscale = s;
        yscale = s;
        grown = true;
      }
    }
    return;
  }
  if (v + 1 < rt.count(family_)) {
    ++v;
  } else {
    run = false;
  }
}

}  // namespace wg
