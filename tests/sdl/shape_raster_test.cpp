// The shape rasteriser: fills, inner strokes, rounded corners and anti-aliased edges.
#include "platform/sdl/shape_raster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// Where a pixel's centre lies against an ellipse of semi-axes a, b with both shrunk by `inset`
// pixels: negative inside. Such an ellipse is not the outline's parallel curve, which is why
// the margins below are generous.
double ellipse_side(double x, double y, double a, double b, double inset) {
  const double ai = a - inset, bi = b - inset;
  if (ai <= 0 || bi <= 0) return 1;
  return (x * x) / (ai * ai) + (y * y) / (bi * bi) - 1;
}

// Fill and stroke land where they belong, pixels well inside or outside an edge being
// wholly one or the other, for ellipses with thin, thick and no strokes at many aspects
// (the shapes are worked out row by row in runs; a wrong run would show here).
TEST(ShapeRaster, EllipseFillStrokeAndOutsideAreWhereTheGeometrySays) {
  struct Case {
    int w, h;
    double stroke;  // in pixels
  };
  const Case cases[] = {{200, 120, 0},  {120, 200, 8}, {300, 40, 4},   {40, 300, 12},
                        {90, 90, 30},   {64, 64, 45},  {150, 9, 2},    {7, 120, 0},
                        {201, 101, 10}, {33, 33, 16},  {500, 160, 60}, {90, 40, 20},
                        {131, 54, 21},  {200, 60, 28}, {300, 40, 20},  {193, 30, 15}};
  for (const Case& c : cases) {
    const Layer l = shape(Layer::Type::ellipse, c.w, c.h, 0xff0000ff, 0,
                          c.stroke > 0 ? 0x0000ffffu : 0u, c.stroke);
    const Raster r = rasterise_shape(l, c.w, c.h);
    const double a = c.w / 2.0, b = c.h / 2.0;
    const double sw = std::min(c.stroke, std::min(a, b));
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const double px = x + 0.5 - a, py = y + 0.5 - b;
        const std::uint32_t p = r.at(x, y);
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " stroke " +
                                  std::to_string(c.stroke) + " at " + std::to_string(x) + "," +
                                  std::to_string(y);
        if (ellipse_side(px, py, a + 1.5, b + 1.5, 0) > 0) {
          ASSERT_EQ(alpha(p), 0u) << where;
        } else if (ellipse_side(px, py, a, b, 2 * sw + 3) < 0) {
          ASSERT_EQ(p, 0xffff0000u) << where << " is inside the stroke";
        } else if (sw >= 6 && sw < std::min(a, b) / 2 && ellipse_side(px, py, a, b, 3) < 0 &&
                   ellipse_side(px, py, a, b, sw / 2) > 0) {
          ASSERT_EQ(p, 0xff0000ffu) << where << " is in the stroke";
        }
      }
    }
  }
}

// A window of a raster is exactly that part of the whole one, wherever it lies.
TEST(ShapeRaster, AWindowIsThatPartOfTheWholeRaster) {
  const Layer shapes[] = {
      shape(Layer::Type::ellipse, 1500, 520, 0xd7efc9ff),
      shape(Layer::Type::round_rect, 300, 200, 0xffd6a5ff, 40, 0x1d2b53ff, 6),
  };
  const int w = 301, h = 140;
  const RasterWindow windows[] = {{0, 0, w, h},      {80, 30, 150, 110}, {250, 100, 100, 100},
                                  {-20, -5, 60, 40}, {0, 139, w, 1},     {150, 0, 1, h}};
  for (const Layer& l : shapes) {
    const Raster whole = rasterise_shape(l, w, h);
    for (const RasterWindow& win : windows) {
      const Raster part = rasterise_shape(l, w, h, win);
      const int x0 = std::max(win.x, 0), y0 = std::max(win.y, 0);
      ASSERT_EQ(part.w, std::min(win.x + win.w, w) - x0);
      ASSERT_EQ(part.h, std::min(win.y + win.h, h) - y0);
      for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x)
          ASSERT_EQ(part.at(x, y), whole.at(x0 + x, y0 + y))
              << win.x << "," << win.y << " " << win.w << "x" << win.h << " at " << x << "," << y;
    }
    EXPECT_TRUE(rasterise_shape(l, w, h, {w, 0, 10, 10}).pixels.empty());
    EXPECT_TRUE(rasterise_shape(l, w, h, {0, 0, 0, h}).pixels.empty());
  }
}

// A window of a shape far larger than any display (a scale of 100000) costs what the window
// holds: only its own columns are worked out. Its edges come out as a small shape's do, and
// the window at the right edge mirrors the one at the left.
TEST(ShapeRaster, AWindowOfAHugeShapeIsWorkedOutOnlyThere) {
  const int w = 1 << 30, h = 1 << 29;
  const Layer rect = shape(Layer::Type::round_rect, 100, 50, 0xffd6a5ff, 0, 0x1d2b53ff, 1e-6);
  const Layer ellipse = shape(Layer::Type::ellipse, 100, 50, 0x3fb56bff);
  const RasterWindow left{0, h / 2 - 8, 16, 16}, right{w - 16, h / 2 - 8, 16, 16};
  const Raster l = rasterise_shape(rect, w, h, left), r = rasterise_shape(rect, w, h, right);
  ASSERT_EQ(l.w, 16);
  ASSERT_EQ(r.w, 16);
  // The stroke is 1e-6 of 100 units across 2^30 pixels: about ten pixels.
  EXPECT_EQ(l.at(0, 0), 0xff1d2b53u);
  EXPECT_EQ(l.at(15, 0), 0xffffd6a5u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(l.at(x, y), r.at(15 - x, y)) << x << "," << y;
  // The middle of the ellipse's top edge: transparent above the outline, solid below it.
  const Raster top = rasterise_shape(ellipse, w, h, {w / 2 - 8, 0, 16, 4});
  EXPECT_EQ(alpha(top.at(0, 0)), 255u);  // the outline lies at the very top here
  const Raster above = rasterise_shape(ellipse, w, h, {100, 0, 16, 16});
  for (std::uint32_t px : above.pixels) ASSERT_EQ(alpha(px), 0u) << "outside, near the corner";
  const Raster middle = rasterise_shape(ellipse, w, h, {w / 2 - 8, h / 2 - 8, 16, 16});
  for (std::uint32_t px : middle.pixels) ASSERT_EQ(px, 0xff3fb56bu);
}

// The full raster's pixel that a collapsed raster's pixel `i` along an axis stands for, and
// the collapsed pixel that a full raster's pixel `i` is drawn from (as the painter's pieces
// draw it: the run's middle repeated).
int full_of(const RunAxis& a, int i) {
  return i < a.edge + a.middle ? i : a.full - a.kept() + i;
}
int kept_of(const RunAxis& a, int i) {
  if (i < a.edge) return i;
  if (i >= a.full - a.edge) return i - (a.full - a.kept());
  return a.edge + (i - a.edge) % a.middle;
}

// Round rectangles of many sizes (odd and even, so that the corners sit at half pixels or
// whole ones), radii (none, fractional, as large as the shape allows), strokes (none, thin,
// thicker than the radius, translucent) and fills (translucent, none): every column of a
// straight run is the same, the collapsed raster holds exactly the full raster's pixels, and
// its middle repeated gives the full raster back pixel for pixel.
TEST(ShapeRaster, ARoundRectWithoutItsStraightRunsGivesTheFullRasterBack) {
  struct Case {
    double lw, lh, radius, stroke_width;
    std::uint32_t fill, stroke;
    int w, h, middle;
  };
  const Case cases[] = {
      {300, 300, 48, 8, 0xffffffff, 0xff9a3cff, 363, 363, 64},  // a menu button
      {300, 300, 48, 8, 0xffffffff, 0xff9a3cff, 364, 362, 1},
      {1100, 700, 30, 6, 0xffd6a5ff, 0x1d2b53ff, 331, 211, 5},
      {1100, 700, 30.37, 6.61, 0xffd6a5ff, 0x1d2b53ff, 997, 633, 64},
      {200, 120, 0.4, 0, 0x80ff0080, 0, 201, 121, 3},           // no stroke, a tiny radius
      {200, 120, 0, 2.5, 0x00000000, 0x1d2b5380, 400, 240, 2},  // an outline alone
      {200, 120, 10, 40, 0xffd6a5ff, 0x1d2b53ff, 401, 241, 7},  // a stroke past the radius
      {400, 100, 50, 3, 0xffd6a5ff, 0x1d2b53ff, 800, 200, 16},  // round ends: a run one way
      {100, 400, 50, 3, 0xffd6a5ff, 0x1d2b53ff, 101, 403, 16},
      {300, 200, 40, 6, 0xffd6a5ff, 0x1d2b53ff, 1920, 1080, 64},  // squashed: corners scale
  };
  for (const Case& k : cases) {
    Layer l =
        shape(Layer::Type::round_rect, k.lw, k.lh, k.fill, k.radius, k.stroke, k.stroke_width);
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " middle " +
                 std::to_string(k.middle) + " radius " + std::to_string(k.radius));
    const auto c = collapse_of(l, k.w, k.h, k.middle);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->x.full, k.w);
    ASSERT_EQ(c->y.full, k.h);
    EXPECT_LT(c->x.kept() * c->y.kept(), k.w * k.h);
    const Raster whole = rasterise_shape(l, k.w, k.h);
    // An axis kept whole has no run to check.
    for (int y = 0; y < k.h && c->x.edge > 0; ++y) {
      for (int x = c->x.edge; x < k.w - c->x.edge; ++x)
        ASSERT_EQ(whole.at(x, y), whole.at(c->x.edge, y)) << "column " << x << " row " << y;
    }
    for (int x = 0; x < k.w && c->y.edge > 0; ++x) {
      for (int y = c->y.edge; y < k.h - c->y.edge; ++y)
        ASSERT_EQ(whole.at(x, y), whole.at(x, c->y.edge)) << "row " << y << " column " << x;
    }
    const Raster kept = rasterise_collapsed(l, *c);
    ASSERT_EQ(kept.w, c->x.kept());
    ASSERT_EQ(kept.h, c->y.kept());
    for (int y = 0; y < kept.h; ++y)
      for (int x = 0; x < kept.w; ++x)
        ASSERT_EQ(kept.at(x, y), whole.at(full_of(c->x, x), full_of(c->y, y)))
            << "kept " << x << "," << y;
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x)
        ASSERT_EQ(whole.at(x, y), kept.at(kept_of(c->x, x), kept_of(c->y, y)))
            << "drawn " << x << "," << y;
  }
}

// Only a round rectangle with a run longer than the middle kept collapses, only along the
// axes that have one, and only where that saves half its pixels.
TEST(ShapeRaster, OnlyARunLongerThanTheMiddleCollapses) {
  const Layer rect = shape(Layer::Type::round_rect, 300, 100, 0xffd6a5ff, 20, 0x1d2b53ff, 4);
  EXPECT_FALSE(collapse_of(shape(Layer::Type::ellipse, 300, 100, 0xffffffff), 600, 200, 8));
  EXPECT_FALSE(collapse_of(rect, 600, 200, 0)) << "a middle of 0 keeps every raster whole";
  EXPECT_FALSE(collapse_of(rect, 90, 30, 76)) << "runs of 76 and 16 pixels";
  EXPECT_FALSE(collapse_of(rect, 90, 30, 75)) << "89 of its 90 columns: not worth the pieces";
  EXPECT_TRUE(collapse_of(rect, 90, 30, 30)) << "44 of 90";
  EXPECT_FALSE(collapse_of(rect, 0, 30, 1));
  // At 600x200 the corners take 41 pixels at each end (a radius of 40 and a pixel to spare,
  // to the next pixel's centre): runs of 518 and 118.
  const auto wide = collapse_of(rect, 600, 200, 200);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->x, (RunAxis{600, 41, 200}));
  EXPECT_EQ(wide->y, (RunAxis{200, 0, 200})) << "kept whole";
  EXPECT_EQ(collapse_of(rect, 600, 200, 118)->y, (RunAxis{200, 0, 200}));
  EXPECT_EQ(collapse_of(rect, 600, 200, 117)->y, (RunAxis{200, 41, 117}));
}

TEST(ShapeRaster, NothingToDrawGivesAnEmptyRaster) {
  EXPECT_TRUE(
      rasterise_shape(shape(Layer::Type::ellipse, 10, 10, 0xffffffff), 0, 10).pixels.empty());
  EXPECT_TRUE(
      rasterise_shape(shape(Layer::Type::ellipse, 0, 10, 0xffffffff), 10, 10).pixels.empty());
}

}  // namespace
}  // namespace wg
