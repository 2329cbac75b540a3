// The raster sizes: never smaller than asked, at most a few percent larger, and few of them.
#include "platform/sdl/size_bucket.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace wg
