// The machine's monotonic clock (std::chrono::steady_clock) as a MonotonicClock.
#pragma once

#include <chrono>

#include "runtime/monotonic_clock.hpp"

namespace wg {

class SteadyClock : public MonotonicClock {
 public:
  std::chrono::milliseconds now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }
};

}  // namespace wg
