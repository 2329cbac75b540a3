// The counter the window loop keeps its time on. The app uses SDL's performance counter; a
// test hands the front end a counter it moves by hand.
#pragma once

#include <cstdint>

namespace wg {

class TickCounter {
 public:
  virtual ~TickCounter() = default;
  virtual std::uint64_t now() const = 0;
  // Ticks in one second; more than 0.
  virtual std::uint64_t per_second() const = 0;
};

}  // namespace wg
