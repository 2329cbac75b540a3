// What a measuring harness hears of the window loop: each step as its frame begins, and each
// frame presented. The app's benchmark mode (bench_probe.hpp) is the one user.
#pragma once

#include <cstdint>

#include "runtime/frames_idle.hpp"

namespace wg {

class Runtime;

// A frame that was presented, times on the performance counter.
struct Presented {
  std::uint64_t ticks = 0;       // when the present returned
  std::uint64_t due = 0;         // when the step it shows fell due
  std::uint64_t drawing = 0;     // when its drawing began
  std::uint64_t presenting = 0;  // when its present was called
  long step = 0;                 // the count of steps run so far
  bool scene = false;            // the screen's content changed, not only the overlay or the window
  bool opened = false;           // a screen opened since the last present
};

class LoopObserver {
 public:
  virtual ~LoopObserver() = default;
  // In each step, once the runtime's frame has begun and before the pointer events: it may
  // ask for a screen change or end the app.
  virtual void on_step(Runtime&) {}
  virtual void on_present(const Presented&) {}
  // How many coming steps on_step() certainly does nothing in; 0 (the default): any may.
  virtual long frames_idle() const { return 0; }
};

}  // namespace wg
