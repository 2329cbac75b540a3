// The fixed-step scheduler fed with fake counter values: displays of many refresh rates,
// counters of many frequencies, jitter, stalls, and a loop that sleeps until the next step.
#include "platform/sdl/fixed_step.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace wg {
namespace {

struct Display {
  std::uint64_t ticks_per_second;
  int hz;
};

void PrintTo(const Display& d, std::ostream* os) {
  *os << d.hz << " Hz on a " << d.ticks_per_second << " ticks/s counter";
}

// Steps handed out for each frame of a display running `seconds` from t0, with frames at
// round(k * tps / hz) plus an optional jitter in ticks.
std::vector<int> frames(FixedStep& clock, Display d, int seconds, std::uint64_t t0,
                        std::int64_t jitter = 0) {
  std::vector<int> steps;
  clock.reset(t0);
  const long n = static_cast<long>(d.hz) * seconds;
  for (long k = 1; k <= n; ++k) {
    // A fixed pattern of early and late frames, never past the last frame's own time.
    const std::int64_t j = k == n ? 0 : (k % 3 == 0 ? jitter : (k % 3 == 1 ? -jitter : 0));
    const auto t = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(t0) +
        std::llround(static_cast<double>(k) * static_cast<double>(d.ticks_per_second) / d.hz) + j);
    steps.push_back(clock.advance(t));
  }
  return steps;
}

class FixedStepDisplays : public testing::TestWithParam<Display> {};

TEST_P(FixedStepDisplays, SixtyStepsInEverySecondAndNeverTwoForOneSlice) {
  const Display d = GetParam();
  FixedStep clock(d.ticks_per_second);
  const auto steps = frames(clock, d, 10, 123456789);
  for (int s = 0; s < 10; ++s) {
    int in_second = 0;
    for (int k = s * d.hz; k < (s + 1) * d.hz; ++k) in_second += steps[static_cast<std::size_t>(k)];
    EXPECT_EQ(in_second, 60) << "second " << s;
  }
  int most = 0;
  for (int n : steps) most = std::max(most, n);
  // A display at least as fast as the logic never gets two steps in one frame; one at half
  // the rate gets exactly two in every frame.
  EXPECT_EQ(most, d.hz >= 60 ? 1 : 2);
  if (d.hz == 60) {
    for (std::size_t k = 0; k < steps.size(); ++k) ASSERT_EQ(steps[k], 1) << "frame " << k;
  }
  EXPECT_EQ(clock.dropped(), 0u);
}

INSTANTIATE_TEST_SUITE_P(RefreshRates, FixedStepDisplays,
                         testing::Values(Display{1000000000, 60}, Display{1000000000, 90},
                                         Display{1000000000, 120}, Display{1000000000, 144},
                                         Display{1000000000, 165}, Display{1000000000, 30},
                                         Display{1000000, 60}, Display{1000000, 144},
                                         Display{10000000, 60}, Display{10000000, 75},
                                         Display{24000000, 120}, Display{1000, 60},
                                         Display{1000, 144}),
                         [](const auto& info) {
                           return std::to_string(info.param.hz) + "Hz_" +
                                  std::to_string(info.param.ticks_per_second) + "tps";
                         });

TEST(FixedStep, JitterOfAFewMillisecondsStillGivesOneStepPerFrameAtSixtyHertz) {
  for (std::int64_t jitter_us : {500, 2000, 4000, 7000}) {
    FixedStep clock(1000000);
    const auto steps = frames(clock, {1000000, 60}, 5, 0, jitter_us);
    for (std::size_t k = 0; k < steps.size(); ++k)
      ASSERT_EQ(steps[k], 1) << "jitter " << jitter_us << " us, frame " << k;
  }
}

TEST(FixedStep, AStallGivesAtMostTheCapAndDropsTheRest) {
  for (int cap : {2, 3}) {
    FixedStep clock(1000000000, 60, cap);
    const std::uint64_t t0 = 5000000000;
    clock.reset(t0);
    EXPECT_EQ(clock.advance(t0 + 16666667), 1);
    // Two seconds without a frame: a phone waking up, a window being dragged.
    const std::uint64_t woke = t0 + 16666667 + 2000000000;
    EXPECT_EQ(clock.advance(woke), cap);
    EXPECT_EQ(clock.dropped(), 120u - static_cast<unsigned>(cap));
    // And then the steps go on at the usual rate, one per 1/60 s.
    int after = 0;
    for (int k = 1; k <= 60; ++k)
      after += clock.advance(woke + static_cast<std::uint64_t>(k) * 16666667);
    EXPECT_EQ(after, 60);
  }
}

TEST(FixedStep, AVeryLongStallDoesNotOverflow) {
  FixedStep clock(1000000000);
  clock.reset(0);
  EXPECT_EQ(clock.advance(std::uint64_t{1} << 62), 3);
  EXPECT_LE(clock.advance((std::uint64_t{1} << 62) + 16666667), 1);
}

TEST(FixedStep, AResetStartsWithoutBacklog) {
  FixedStep clock(1000000);
  clock.reset(0);
  EXPECT_EQ(clock.advance(500000), 3);  // half a second owed: capped
  clock.reset(10000000);                // back from the background ten seconds later
  EXPECT_EQ(clock.advance(10000000), 0);
  EXPECT_EQ(clock.advance(10000000 + 8334), 1);  // the first step falls half a slice in
}

TEST(FixedStep, TimeThatRunsBackwardsGivesNoSteps) {
  FixedStep clock(1000000);
  clock.reset(1000000);
  EXPECT_EQ(clock.advance(900000), 0);
  EXPECT_EQ(clock.advance(1000000), 0);
}

TEST(FixedStep, TheNextStepFallsDueExactlyWhenItSays) {
  for (std::uint64_t tps : {std::uint64_t{1000}, std::uint64_t{1000000}, std::uint64_t{10000000},
                            std::uint64_t{1000000000}}) {
    FixedStep clock(tps);
    std::uint64_t now = 77;
    clock.reset(now);
    for (int i = 0; i < 200; ++i) {
      const std::uint64_t wait = clock.ticks_until_next(now);
      ASSERT_GT(wait, 0u);
      FixedStep probe = clock;
      EXPECT_EQ(probe.advance(now + wait - 1), 0) << tps << " tps, step " << i;
      now += wait;
      ASSERT_EQ(clock.advance(now), 1) << tps << " tps, step " << i;
    }
  }
}

// The loop as the app runs it at rest: advance, then sleep until the next step is due, waking
// up a little late each time. Exactly 60 steps a second, one per wake-up.
TEST(FixedStep, ALoopThatSleepsUntilTheNextStepRunsAtSixtyPerSecond) {
  const std::uint64_t tps = 1000000;
  FixedStep clock(tps);
  std::uint64_t now = 0;
  clock.reset(now);
  int steps = 0, wakeups = 0;
  while (now < 10 * tps) {
    const int n = clock.advance(now);
    ASSERT_LE(n, 1);
    steps += n;
    ++wakeups;
    const std::uint64_t wait = clock.ticks_until_next(now);
    // Millisecond sleeps, rounded up, plus a scheduling delay of up to 1.3 ms.
    now += (wait + 999) / 1000 * 1000 + (wakeups % 4) * 433;
  }
  EXPECT_NEAR(steps, 600, 1);
  EXPECT_EQ(wakeups, steps + 1);  // every wake-up but the first runs a step: no busy waiting
}

// The n-th step from now falls due exactly when ticks_until says, for every n.
TEST(FixedStep, TheNthStepFallsDueExactlyWhenItSays) {
  for (std::uint64_t tps : {std::uint64_t{1000000}, std::uint64_t{1000000000}}) {
    FixedStep clock(tps);
    const std::uint64_t now = 1234567;
    clock.reset(now);
    for (int n : {1, 2, 7, 60, 61}) {
      const std::uint64_t wait = clock.ticks_until(now, n);
      FixedStep early = clock, due = clock;
      EXPECT_EQ(early.advance(now + wait - 1, n), n - 1) << tps << " tps, n " << n;
      EXPECT_EQ(due.advance(now + wait, n), n) << tps << " tps, n " << n;
    }
    EXPECT_EQ(clock.ticks_until(now, 1), clock.ticks_until_next(now));
  }
}

// A loop that slept through steps it knew to do nothing gets all of them at once; only a
// backlog beyond them is a stall, capped as ever.
TEST(FixedStep, StepsSleptThroughAreNotCappedButAStallBeyondThemIs) {
  struct Case {
    const char* what;
    int planned;
    double late_s;  // after the last planned step fell due
    int steps;
    std::uint64_t dropped;
  };
  const Case cases[] = {
      {"woken on time", 60, 0, 60, 0},
      {"woken a step late", 60, 1.0 / 60, 61, 0},
      {"a stall of a second beyond", 60, 1, 63, 57},
      {"nothing planned: a stall", 0, 1, 3, 58},
      {"a short sleep", 5, 0, 5, 0},
  };
  for (const Case& c : cases) {
    const std::uint64_t tps = 1000000;
    FixedStep clock(tps);
    clock.reset(0);
    const std::uint64_t woke = clock.ticks_until(0, std::max(c.planned, 1)) +
                               static_cast<std::uint64_t>(c.late_s * tps + 0.5);
    EXPECT_EQ(clock.advance(woke, c.planned), c.steps) << c.what;
    EXPECT_EQ(clock.dropped(), c.dropped) << c.what;
  }
}

}  // namespace
}  // namespace wg
