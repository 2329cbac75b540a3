// The wiggle animation, frame by frame, against scales built by repeated addition and
// subtraction of 0.01 in double precision, with the ends of each movement set exactly.
#include "widgets/wiggle_animation.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wg {
namespace {

using mode = wiggle_animation::mode;

// One axis over a run of frames, one character a frame: '+' and '-' add or subtract 0.01,
// '=' keeps the value, 'R' sets the reference scale and 'T' the top of the stretch, R + 0.05.
struct Moves {
  std::string x, y;
};

// A cycle ("y" 5, "n" 5, "x" 5) and the 5 frames that follow its "x" stretch, which are the
// "n" return into the next cycle or the settling.
const Moves cycle{
    "----="
    "+++R="
    "++++T",
    "++++T"
    "----R"
    "----="};
const Moves back{"----R", "+++R="};
// A later start begins in "n" with both scales at R: one frame that moves nothing.
const Moves still{"=", "="};

Moves join(std::initializer_list<Moves> parts) {
  Moves m;
  for (const Moves& p : parts) {
    m.x += p.x;
    m.y += p.y;
  }
  return m;
}

double step(double v, char move, double r) {
  switch (move) {
    case '+':
      return v + 0.01;
    case '-':
      return v - 0.01;
    case 'R':
      return r;
    case 'T':
      return r + 0.05;
    default:
      return v;
  }
}

struct Use {
  const char* what;
  mode m;
  double cycles;
  Moves first, later;
};

const Use uses[] = {
    {"wiggle button", mode::count_down, 1, join({cycle, back}), still},
    {"letter tile", mode::count_up, 2, join({cycle, back, cycle, back}),
     join({still, cycle, back, cycle, back})},
};

// Runs one animation from its start and compares every frame bit for bit. A second start in
// `restart_at` (a frame of the run, 1-based) must change nothing.
void replay(wiggle_animation& a, const Moves& expected, double r, const std::string& label,
            std::size_t restart_at = 0) {
  double x = r, y = r, ex = r, ey = r;
  a.start();
  for (std::size_t f = 0; f < expected.x.size(); ++f) {
    if (f + 1 == restart_at) a.start();
    ex = step(ex, expected.x[f], r);
    ey = step(ey, expected.y[f], r);
    const bool settled = a.update(x, y, r);
    const bool last = f + 1 == expected.x.size();
    ASSERT_EQ(x, ex) << label << " frame " << f + 1 << ": horizontal";
    ASSERT_EQ(y, ey) << label << " frame " << f + 1 << ": vertical";
    ASSERT_EQ(settled, last) << label << " frame " << f + 1;
    ASSERT_EQ(a.wiggle, !last) << label << " frame " << f + 1;
  }
  EXPECT_EQ(a.dir, 'n') << label;
  EXPECT_EQ(a.dir_next, 'y') << label;
  // Settled: further updates do nothing.
  EXPECT_FALSE(a.update(x, y, r)) << label;
  EXPECT_EQ(x, r) << label;
  EXPECT_EQ(y, r) << label;
}

TEST(WiggleAnimation, EveryFrameMatchesTheTableAtEachReferenceScale) {
  for (double r : {1.0, 0.9, 0.8}) {
    for (const Use& u : uses) {
      const std::string label = std::string(u.what) + " at R " + std::to_string(r);
      wiggle_animation a(u.m, u.cycles);
      EXPECT_EQ(a.dir, 'y');
      EXPECT_FALSE(a.wiggle);
      replay(a, u.first, r, label + ", first use");
      replay(a, u.later, r, label + ", second use");
      replay(a, u.later, r, label + ", third use");
    }
  }
}

TEST(WiggleAnimation, DurationsAreTwentyFortyFortyOneAndOne) {
  for (const Use& u : uses) {
    EXPECT_EQ(u.first.x.size(), u.m == mode::count_down ? 20u : 40u) << u.what;
    EXPECT_EQ(u.later.x.size(), u.m == mode::count_down ? 1u : 41u) << u.what;
  }
}

TEST(WiggleAnimation, AStartWhileRunningChangesNothing) {
  for (const Use& u : uses) {
    for (std::size_t at : {2u, 5u, 10u, 15u, 18u, 20u, 30u}) {
      if (at > u.first.x.size()) continue;
      wiggle_animation a(u.m, u.cycles);
      replay(a, u.first, 1, std::string(u.what) + " started again in frame " + std::to_string(at),
             at);
      EXPECT_EQ(a.wiggled, u.m == mode::count_up ? u.cycles : 0) << u.what;
    }
  }
}

TEST(WiggleAnimation, CountDownUsesItsCyclesUpAndCountUpRestoresThem) {
  wiggle_animation button(mode::count_down, 1);
  replay(button, uses[0].first, 1, "button");
  EXPECT_EQ(button.wiggles, 0);
  wiggle_animation tile(mode::count_up, 2);
  replay(tile, uses[1].first, 1, "tile");
  EXPECT_EQ(tile.wiggles, 2);
  EXPECT_EQ(tile.wiggled, 2);
  tile.start();
  EXPECT_EQ(tile.wiggled, 0) << "a start while resting counts afresh";
}

TEST(WiggleAnimation, AStartAwayFromTheReferenceEndsAtExactlyTheReference) {
  struct From {
    double x, y;
  };
  for (const Use& u : uses) {
    for (double r : {1.0, 0.9, 0.8}) {
      for (From from : {From{0.7, 0.7}, From{1.3, 0.6}, From{r - 0.013, r + 0.2}, From{0, 0}}) {
        wiggle_animation a(u.m, u.cycles);
        double x = from.x, y = from.y;
        a.start();
        int frames = 0;
        while (!a.update(x, y, r) && frames < 1000) ++frames;
        EXPECT_LT(frames, 1000) << u.what << " never settled from " << from.x << "," << from.y;
        EXPECT_EQ(x, r) << u.what;
        EXPECT_EQ(y, r) << u.what;
        EXPECT_FALSE(a.wiggle);
      }
    }
  }
}

}  // namespace
}  // namespace wg
