// The design space fitted into windows of every shape, and pointer positions mapped back.
#include "platform/sdl/letterbox.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/sdl/pointer_queue.hpp"

namespace wg {
namespace {

struct FitCase {
  const char* name;
  int w, h;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h;
}

class LetterboxFit : public testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, FillsOneSideCentresTheOtherAndKeepsTheAspect) {
  const FitCase c = GetParam();
  const Letterbox b = fit_letterbox(1600, 1000, c.w, c.h);
  const PixelRect a = b.area;
  // Inside the drawable, touching it on at least one pair of sides.
  EXPECT_GE(a.x, 0);
  EXPECT_GE(a.y, 0);
  EXPECT_LE(a.x + a.w, c.w);
  EXPECT_LE(a.y + a.h, c.h);
  EXPECT_TRUE(a.w == c.w || a.h == c.h) << a.w << "x" << a.h;
  // Centred: the two bars differ by at most a pixel.
  EXPECT_LE(std::abs(a.x - (c.w - a.x - a.w)), 1);
  EXPECT_LE(std::abs(a.y - (c.h - a.y - a.h)), 1);
  // The design's aspect to within the rounding of a pixel.
  EXPECT_NEAR(a.w / 1600.0, b.map.scale, 1.0 / 1600);
  EXPECT_NEAR(a.h / 1000.0, b.map.scale, 1.0 / 1000);
  // The design's corners land on the area's corners.
  const Point tl = b.map.to_pixels({0, 0}), br = b.map.to_pixels({1600, 1000});
  EXPECT_DOUBLE_EQ(tl.x, a.x);
  EXPECT_DOUBLE_EQ(tl.y, a.y);
  EXPECT_NEAR(br.x, a.x + a.w, 0.5);
  EXPECT_NEAR(br.y, a.y + a.h, 0.5);
}

TEST_P(LetterboxFit, PointerPositionsMapBackToTheDesignSpace) {
  const FitCase c = GetParam();
  const Letterbox b = fit_letterbox(1600, 1000, c.w, c.h);
  for (Point p : {Point{0, 0}, Point{800, 500}, Point{1599.5, 999.5}, Point{123.25, 987}}) {
    const Point back = b.map.to_design(b.map.to_pixels(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
  }
  // A pointer in a bar lies outside the design space, where no component is hit.
  const Point bar = b.map.to_design({0, 0});
  if (b.area.x > 0) {
    EXPECT_LT(bar.x, 0);
  }
  if (b.area.y > 0) {
    EXPECT_LT(bar.y, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    testing::Values(FitCase{"design", 1600, 1000}, FitCase{"double", 3200, 2000},
                    FitCase{"wide16x9", 1920, 1080}, FitCase{"phone", 2400, 1080},
                    FitCase{"tablet4x3", 1024, 768}, FitCase{"portrait", 777, 901},
                    FitCase{"odd", 1001, 999}, FitCase{"sliver", 1601, 3}, FitCase{"tiny", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, SixteenByNineHasBarsLeftAndRight) {
  const Letterbox b = fit_letterbox(1600, 1000, 1920, 1080);
  EXPECT_DOUBLE_EQ(b.map.scale, 1.08);
  EXPECT_EQ(b.area.x, 96);
  EXPECT_EQ(b.area.y, 0);
  EXPECT_EQ(b.area.w, 1728);
  EXPECT_EQ(b.area.h, 1080);
}

TEST(Letterbox, FourByThreeHasBarsAboveAndBelow) {
  const Letterbox b = fit_letterbox(1600, 1000, 1024, 768);
  EXPECT_DOUBLE_EQ(b.map.scale, 0.64);
  EXPECT_EQ(b.area.x, 0);
  EXPECT_EQ(b.area.y, 64);
  EXPECT_EQ(b.area.h, 640);
}

TEST(Letterbox, AnEmptyDrawableHasNoArea) {
  for (auto [w, h] : {std::pair{0, 0}, std::pair{-5, 100}, std::pair{100, 0}}) {
    const Letterbox b = fit_letterbox(1600, 1000, w, h);
    EXPECT_EQ(b.area.w * b.area.h, 0);
  }
}

TEST(PointerMapping, HighDensityWindowPointsBecomeDesignUnits) {
  // A 1280x800-point window drawn at 2560x1600 pixels.
  PointerMapping m{2, 2, fit_letterbox(1600, 1000, 2560, 1600).map};
  const Point p = m.to_design(640, 400);
  EXPECT_DOUBLE_EQ(p.x, 800);
  EXPECT_DOUBLE_EQ(p.y, 500);
  // With bars: a 1000x1000 window, the design scaled 0.625 below a bar of 187 whole pixels.
  PointerMapping square{1, 1, fit_letterbox(1600, 1000, 1000, 1000).map};
  EXPECT_DOUBLE_EQ(square.to_design(0, 187).y, 0);
  EXPECT_DOUBLE_EQ(square.to_design(500, 187 + 312.5).y, 500);
  EXPECT_DOUBLE_EQ(square.to_design(500, 0).x, 800);
}

TEST(FitWindow, TakesEightyPercentOfTheUsableDisplayKeepingTheAspect) {
  struct Case {
    int uw, uh, w, h;
  } cases[] = {
      {1920, 1040, 1331, 832},                          // height-bound: 832 = 0.8 * 1040
      {1280, 1024, 1024, 640},                          // width-bound
      {3840, 2160, 2765, 1728}, {800, 1280, 640, 400},  // a portrait display
      {400, 300, 480, 300},                             // too small: the minimum width
  };
  for (const Case& c : cases) {
    const WindowSize s = fit_window(1600, 1000, c.uw, c.uh);
    EXPECT_EQ(s.w, c.w) << c.uw << "x" << c.uh;
    EXPECT_EQ(s.h, c.h) << c.uw << "x" << c.uh;
  }
  const WindowSize unknown = fit_window(1600, 1000, 0, 0);
  EXPECT_GT(unknown.w, 0);
  EXPECT_GT(unknown.h, 0);
}

}  // namespace
}  // namespace wg
