// The squash-and-stretch of a tapped component: a vertical stretch, a return to the reference
// scale R, a horizontal stretch, and so on for as many cycles as are due, then a settle back to
// exactly R. It works directly on its owner's two scales.
#pragma once

namespace wg {

class wiggle_animation {
 public:
  // count_down: `wiggles` cycles remain and are used up (wiggle buttons).
  // count_up: each start runs `wiggles` cycles, counted in `wiggled` (letter tiles).
  enum class mode { count_down, count_up };

  wiggle_animation(mode m, double cycles) : wiggles(cycles), mode_(m) {}

  // A start as the owner's pointer handler makes it. In count-up mode a start while running
  // does nothing; neither mode resets `dir`, and count-down mode does not restore `wiggles`.
  void start();

  // One per-frame update toward reference scale r; true in the frame in which it settles.
  bool update(double& xscale, double& yscale, double r);

  bool wiggle = false;
  double wiggles;
  double wiggled = 0;
  bool stop_wiggle = true;
  double spd = 0.01;
  double range = 0.05;
  char dir = 'y';        // 'y' vertical stretch, 'n' return to R, 'x' horizontal stretch
  char dir_next = '\0';  // the phase after 'n'; written before 'n' first reads it

 private:
  bool cycle_due() const;
  double toward(double v, double r) const;
  mode mode_;
};

}  // namespace wg
