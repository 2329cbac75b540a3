#include "widgets/wiggle_animation.hpp"

namespace wg {

void wiggle_animation::start() {
  if (mode_ == mode::count_down) {
    wiggle = true;
    return;
  }
  if (wiggle) return;
  wiggle = true;
  wiggled = 0;
}

bool wiggle_animation::cycle_due() const {
  if (mode_ == mode::count_down) return wiggles > 0;
  return !stop_wiggle || wiggled < wiggles;
}

double wiggle_animation::toward(double v, double r) const {
  if (v > r) return v - spd > r ? v - spd : r;
  if (v < r) return v + spd < r ? v + spd : r;
  return v;
}

bool wiggle_animation::update(double& xscale, double& yscale, double r) {
  if (!wiggle) return false;
  if (cycle_due()) {
    switch (dir) {
      case 'y':
        if (yscale + spd < r + range) {
          yscale += spd;
          xscale -= spd;
        } else {
          yscale = r + range;
          dir = 'n';
          dir_next = 'x';
        }
        break;
      case 'n':
        xscale = toward(xscale, r);
        yscale = toward(yscale, r);
        if (xscale == r && yscale == r) dir = dir_next;
        break;
      case 'x':
        if (xscale + spd < r + range) {
          xscale += spd;
          yscale -= spd;
        } else {
          xscale = r + range;
          if (mode_ == mode::count_down) {
            wiggles -= 1;
          } else if (stop_wiggle) {
            wiggled += 1;
          }
          dir = 'n';
          dir_next = 'y';
        }
        break;
      default:
        break;
    }
    return false;
  }
  xscale = toward(xscale, r);
  yscale = toward(yscale, r);
  if (xscale == r && yscale == r) {
    wiggle = false;
    return true;
  }
  return false;
}

}  // namespace wg
