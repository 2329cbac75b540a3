// The shape rasteriser: fills, inner strokes, rounded corners and anti-aliased edges.
#include "platform/sdl/shape_raster.hpp"

#include <gtest/gtest.h>

namespace wg {
namespace {

std::uint32_t alpha(std::uint32_t px) {
  return px >> 24;
}
std::uint32_t rgb(std::uint32_t px) {
  return px & 0xffffffu;
}

Layer shape(Layer::Type type, double w, double h, std::uint32_t fill, double radius = 0,
            std::uint32_t stroke = 0, double stroke_width = 0) {
  Layer l;
  l.type = type;
  l.w = w;
  l.h = h;
  l.fill = fill;
  l.radius = radius;
  l.stroke = stroke;
  l.stroke_width = stroke_width;
  return l;
}

TEST(ShapeRaster, RoundRectWithStroke) {
  // 100x100 units drawn at 200x200 px: radius 20 -> 40 px, stroke 5 -> 10 px.
  const Raster r = rasterise_shape(
      shape(Layer::Type::round_rect, 100, 100, 0xffd6a5ff, 20, 0x1d2b53ff, 5), 200, 200);
  ASSERT_EQ(r.w, 200);
  ASSERT_EQ(r.h, 200);
  EXPECT_EQ(r.at(100, 100), 0xffffd6a5u);  // fill in the middle, opaque
  EXPECT_EQ(r.at(100, 4), 0xff1d2b53u);    // stroke along the top edge
  EXPECT_EQ(r.at(4, 100), 0xff1d2b53u);    // and the left
  EXPECT_EQ(r.at(100, 12), 0xffffd6a5u);   // fill just inside the stroke
  EXPECT_EQ(alpha(r.at(0, 0)), 0u);        // the corner is cut away by the radius
  EXPECT_EQ(alpha(r.at(6, 6)), 0u);
  EXPECT_EQ(alpha(r.at(30, 30)), 255u);  // inside the rounded corner
}

TEST(ShapeRaster, EdgesAreAntiAliasedAndFadeInTheEdgeColour) {
  // An ellipse in a box whose edge falls through pixel centres: partial coverage there.
  const Raster r = rasterise_shape(shape(Layer::Type::ellipse, 64, 32, 0x3fb56bff), 64, 32);
  int partial = 0;
  for (std::uint32_t px : r.pixels) {
    if (alpha(px) > 0 && alpha(px) < 255) ++partial;
    // Every pixel carries the fill colour, transparent ones included, so that a filtered
    // draw never darkens the edge.
    ASSERT_EQ(rgb(px), 0x3fb56bu);
  }
  EXPECT_GT(partial, 40);
  EXPECT_EQ(alpha(r.at(32, 16)), 255u);
  EXPECT_EQ(alpha(r.at(0, 0)), 0u);
  EXPECT_EQ(alpha(r.at(63, 31)), 0u);
  // Coverage rises monotonically from the left edge to the centre along the middle row.
  for (int x = 1; x <= 32; ++x) EXPECT_GE(alpha(r.at(x, 16)), alpha(r.at(x - 1, 16))) << x;
}

TEST(ShapeRaster, IsSymmetricForOddAndEvenSizes) {
  for (auto [w, h] : {std::pair{37, 21}, std::pair{40, 40}, std::pair{1, 7}}) {
    const Raster r =
        rasterise_shape(shape(Layer::Type::round_rect, 10, 10, 0xff0000ff, 3, 0x0000ffff, 1), w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(r.at(x, y), r.at(w - 1 - x, y)) << w << "x" << h << " at " << x << "," << y;
        ASSERT_EQ(r.at(x, y), r.at(x, h - 1 - y)) << w << "x" << h << " at " << x << "," << y;
      }
    }
  }
}

TEST(ShapeRaster, StrokeAndRadiusFollowTheSmallerScaleWhenSquashed) {
  // 100x100 units squashed to 200x100 px: the stroke is 5 * 1 px on every side.
  const Raster r = rasterise_shape(
      shape(Layer::Type::round_rect, 100, 100, 0xffffffff, 0, 0x000000ff, 5), 200, 100);
  EXPECT_EQ(rgb(r.at(2, 50)), 0u);
  EXPECT_EQ(rgb(r.at(100, 2)), 0u);
  EXPECT_EQ(rgb(r.at(7, 50)), 0xffffffu);
  EXPECT_EQ(rgb(r.at(100, 7)), 0xffffffu);
}

TEST(ShapeRaster, TranslucentFillKeepsItsAlpha) {
  const Raster r = rasterise_shape(shape(Layer::Type::round_rect, 10, 10, 0x00000080, 2), 20, 20);
  EXPECT_EQ(alpha(r.at(10, 10)), 0x80u);
}

TEST(ShapeRaster, NothingToDrawGivesAnEmptyRaster) {
  EXPECT_TRUE(
      rasterise_shape(shape(Layer::Type::ellipse, 10, 10, 0xffffffff), 0, 10).pixels.empty());
  EXPECT_TRUE(
      rasterise_shape(shape(Layer::Type::ellipse, 0, 10, 0xffffffff), 10, 10).pixels.empty());
}

}  // namespace
}  // namespace wg
