// The raster sizes: never smaller than asked, at most a few percent larger, and few of them;
// and every raster within its pixel budget, whatever it is asked for.
#include "platform/sdl/size_bucket.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace wg {
namespace {

TEST(SizeBucket, RoundsUpByAtMostAFewPercent) {
  for (double px = 0.25; px < 5000; px = px * 1.013 + 0.1) {
    const int b = size_bucket(px);
    ASSERT_GE(b, px) << px;
    ASSERT_LE(b, px * 1.0625 + 4) << px;
  }
}

TEST(SizeBucket, ExactBucketsStayAndNothingIsNothing) {
  for (int b : {4, 8, 64, 128, 136, 512, 544, 1024, 2048}) EXPECT_EQ(size_bucket(b), b) << b;
  EXPECT_EQ(size_bucket(0), 0);
  EXPECT_EQ(size_bucket(-3), 0);
  EXPECT_EQ(size_bucket(1e-12), 4);
  EXPECT_EQ(size_bucket(129), 136);
}

TEST(SizeBucket, NeverShrinksAsTheSizeGrows) {
  int last = 0;
  for (double px = 0; px < 3000; px += 0.37) {
    const int b = size_bucket(px);
    ASSERT_GE(b, last) << px;
    last = b;
  }
}

// A tile growing from nothing to 150 px by 0.015 of its size a frame, then wiggling by 10 %:
// a few dozen rasters in all, instead of one for each of its frames.
TEST(SizeBucket, AGrowingAndWigglingTileNeedsFewRasters) {
  std::set<int> sizes;
  int frames = 0;
  for (double s = 0; s <= 1; s += 0.015, ++frames) sizes.insert(size_bucket(150 * s));
  for (double s = 0.9; s <= 1.1; s += 0.01, ++frames) sizes.insert(size_bucket(150 * s));
  EXPECT_LE(sizes.size(), 40u) << "for " << frames << " frames";
}

// Within the budget a size is only rounded up; beyond it, both sides shrink by one factor, so
// the raster keeps its aspect to a pixel; sizes that are no finite numbers above 0 are nothing.
TEST(RasterBudget, ASizeBeyondTheBudgetShrinksKeepingItsAspect) {
  const RasterBudget budget{1000, 250000};
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double w, h;
    RasterSize want;
  };
  const Case cases[] = {
      {400.2, 300, {401, 300}},    // fits: rounded up
      {1000, 250, {1000, 250}},    // at the budget's side and pixels exactly
      {4000, 100, {1000, 25}},     // too long: the side decides
      {2000, 1000, {707, 353}},    // too many pixels: their count decides
      {1e300, 1, {1000, 1}},       // far too long and thin: a pixel at least across
      {1e200, 1e200, {500, 500}},  // the pixels overflow a double
      {0, 10, {0, 0}},
      {10, -1, {0, 0}},
      {inf, 10, {0, 0}},
      {std::nan(""), 10, {0, 0}},
  };
  for (const Case& c : cases) {
    const RasterSize got = within(c.w, c.h, budget);
    EXPECT_EQ(got, c.want) << c.w << " x " << c.h << ": " << got.w << " x " << got.h;
    EXPECT_TRUE(fits(got.w, got.h, budget)) << c.w << " x " << c.h;
  }
}

}  // namespace
}  // namespace wg
