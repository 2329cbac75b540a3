// Time that only moves forward, whatever the wall clock does: the seam for rules that count
// real minutes. The app's is SteadyClock; a test moves one by hand.
#pragma once

#include <chrono>

namespace wg {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  // Time since some fixed point; only differences mean anything.
  virtual std::chrono::milliseconds now() const = 0;
};

}  // namespace wg
