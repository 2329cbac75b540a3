// Turns a performance counter into whole logic steps at a fixed rate, whatever the display's
// refresh. Time is kept in exact integer units (counter ticks times the step rate), so a
// second of counter time is always exactly `rate` steps, with no drift from rounding.
#pragma once

#include <cstdint>

namespace wg {

class FixedStep {
 public:
  // `ticks_per_second`: the counter's frequency. `max_steps`: the most steps one call to
  // advance() hands out; a longer backlog (a stall, a phone waking up) is dropped.
  explicit FixedStep(std::uint64_t ticks_per_second, int rate = 60, int max_steps = 3);

  // Starts counting from `now` with no backlog, e.g. after a pause.
  void reset(std::uint64_t now);
  // The number of steps due since the last call, at most `planned` + max_steps: `planned`
  // steps were meant to fall due meanwhile (a loop that slept through steps known to do
  // nothing), and only a backlog beyond them is a stall.
  int advance(std::uint64_t now, int planned = 0);
  // Counter ticks from `now` until the next step is due; 0 when one is due already.
  std::uint64_t ticks_until_next(std::uint64_t now) const { return ticks_until(now, 1); }
  // Counter ticks from `now` until the `n`-th step from the last handed out is due (n >= 1);
  // 0 when it is due already.
  std::uint64_t ticks_until(std::uint64_t now, int n) const;

  // The counter tick at which the latest step handed out by advance() fell due.
  std::uint64_t last_due() const { return last_ - owed_ / rate_; }

  int max_steps() const { return max_steps_; }
  // Steps dropped so far because a backlog went past the cap.
  std::uint64_t dropped() const { return dropped_; }

 private:
  std::uint64_t ticks_per_second_;
  std::uint64_t rate_;
  int max_steps_;
  std::uint64_t last_ = 0;
  // Time owed since the last step, in ticks * rate; one step is ticks_per_second_ of it.
  std::uint64_t owed_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace wg
