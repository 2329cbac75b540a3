#include "platform/sdl/fixed_step.hpp"

namespace wg {

FixedStep::FixedStep(std::uint64_t ticks_per_second, int rate, int max_steps)
    : ticks_per_second_(ticks_per_second > 0 ? ticks_per_second : 1),
      rate_(rate > 0 ? static_cast<std::uint64_t>(rate) : 1),
      max_steps_(max_steps > 0 ? max_steps : 1) {}

void FixedStep::reset(std::uint64_t now) {
  last_ = now;
  // Steps fall due in the middle of each slice rather than on its edge, so that a display
  // whose frames land near the slice edges, jittering by a little, still gets one step per
  // slice instead of none and then two.
  owed_ = ticks_per_second_ / 2;
}

int FixedStep::advance(std::uint64_t now, int planned) {
  const auto cap = static_cast<std::uint64_t>(max_steps_) +
                   static_cast<std::uint64_t>(planned > 0 ? planned : 0);
  if (now > last_) {
    const std::uint64_t elapsed = now - last_;
    // Beyond the cap the backlog is dropped anyway; clamping a long stall to a few seconds
    // keeps the product below in range.
    const std::uint64_t limit = ticks_per_second_ * (cap + 1);
    owed_ += (elapsed < limit ? elapsed : limit) * rate_;
    last_ = now;
  }
  std::uint64_t steps = owed_ / ticks_per_second_;
  owed_ %= ticks_per_second_;
  if (steps > cap) {
    dropped_ += steps - cap;
    steps = cap;
  }
  return static_cast<int>(steps);
}

std::uint64_t FixedStep::ticks_until(std::uint64_t now, int n) const {
  const std::uint64_t owed_then = ticks_per_second_ * static_cast<std::uint64_t>(n > 1 ? n : 1);
  if (owed_ >= owed_then) return 0;
  const std::uint64_t wait = (owed_then - owed_ + rate_ - 1) / rate_;
  const std::uint64_t due = last_ + wait;
  return due > now ? due - now : 0;
}

}  // namespace wg
