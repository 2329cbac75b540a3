// Drawing a fixture screen on a software renderer: letterbox bars, depth order, scales about
// the origin, flips, images, letters on one baseline, the prewarm and the texture bound.
#include "platform/sdl/screen_painter.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "lines_log.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "scene_fixture.hpp"
#include "temp_assets.hpp"

namespace wg {
namespace {

constexpr std::uint32_t backdrop_fill = 0x336699ffu;

// Left half red, right half blue, in a square view box.
constexpr const char* halves_svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
    R"(<rect x="0" y="0" width="5" height="10" fill="#ff0000"/>)"
    R"(<rect x="5" y="0" width="5" height="10" fill="#0000ff"/></svg>)";

// A letter tile's two layers: a rounded, outlined rectangle and the letter g on it.
Layer tile_layer() {
  Layer round = test::rect_layer(0, 0, 200, 120, 0xffd6a5ff);
  round.radius = 30;
  round.stroke = 0x1d2b53ff;
  round.stroke_width = 6;
  return round;
}

// The halves picture at `size` design units square.
Layer halves_layer(double size) {
  Layer img;
  img.type = Layer::Type::image;
  img.image = "pictures/halves.svg";
  img.w = img.h = size;
  return img;
}

// A backdrop hill `w` units wide reaching below and beside the design area.
Layer hill_layer(double w) {
  Layer hill;
  hill.type = Layer::Type::ellipse;
  hill.x = -400;
  hill.y = 760;
  hill.w = w;
  hill.h = 520;
  hill.fill = 0x3fb56bffu;
  return hill;
}

Layer letter_layer() {
  Layer letter;
  letter.type = Layer::Type::glyph;
  letter.text = "g";
  letter.w = letter.h = 120;
  letter.fill = 0x202020ff;
  return letter;
}

class PainterTest : public testing::Test {
 protected:
  // A surface of w x h pixels with a software renderer and a painter over it.
  void make(int w, int h, PainterOptions options = {}) {
    painter.reset();
    renderer.reset();
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    painter = std::make_unique<ScreenPainter>(renderer.get(), files, log, options);
    box = fit_letterbox(1600, 1000, w, h);
  }

  // A second surface of the first's size with a software renderer and a painter of its own,
  // to draw the same frames another way.
  struct Beside {
    SurfacePtr surface;
    RendererPtr renderer;
    std::unique_ptr<ScreenPainter> painter;
  };
  Beside beside(const PainterOptions& options) {
    Beside b;
    b.surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888));
    b.renderer.reset(SDL_CreateSoftwareRenderer(b.surface.get()));
    b.painter = std::make_unique<ScreenPainter>(b.renderer.get(), files, log, options);
    return b;
  }

  void draw(const Runtime& rt) {
    painter->draw(rt, box);
    SDL_RenderFlush(renderer.get());
  }

  // The pixel at (x, y) as 0xRRGGBB.
  std::uint32_t pixel(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffffu;
  }

  // The pixel at a point of the design space.
  std::uint32_t design_pixel(double x, double y) const {
    const Point p = box.map.to_pixels({x, y});
    return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  // The painter's ways of drawing that drawing in parts must match drawing whole with. Shapes
  // over 100 px are rasterised at 100 and drawn scaled, as large ones are on a large display: a
  // scaled copy that a changed part cuts is drawn whole. With the raster scale capped below the
  // window's, every raster is drawn scaled up, in squares. Settled round rectangles are drawn
  // from the pieces of a raster without their straight runs, a few pixels of each run kept, so
  // that a changed part cuts through many pieces; and both: the pieces scaled up in squares.
  static std::vector<PainterOptions> drawing_ways() {
    PainterOptions shapes_at_100;
    shapes_at_100.max_shape_side = 100;
    PainterOptions capped;
    capped.max_raster_area = 200 * 125;
    capped.scaled_grid = 32;
    PainterOptions pieces;
    pieces.run_middle = 3;
    PainterOptions capped_pieces = capped;
    capped_pieces.run_middle = 3;
    return {shapes_at_100, capped, PainterOptions{}, pieces, capped_pieces};
  }

  // Draws a screen in motion for 90 frames both in changed parts and whole, and compares.
  void changes_match_whole_draws(const PainterOptions& options);
  // Draws screen after screen, each first frame where it differs from the screen before and
  // whole, then a few frames of motion, and compares every frame.
  void screen_changes_match_whole_draws(const PainterOptions& options);

  // The lowest and the highest inked rows in columns x0..x1, or -1.
  int lowest_ink(int x0, int x1) const {
    for (int y = surface->h - 1; y >= 0; --y) {
      for (int x = x0; x < x1; ++x) {
        if ((pixel(x, y) & 0xff) < 0x80) return y;
      }
    }
    return -1;
  }
  int highest_ink(int x0, int x1) const {
    for (int y = 0; y < surface->h; ++y) {
      for (int x = x0; x < x1; ++x) {
        if ((pixel(x, y) & 0xff) < 0x80) return y;
      }
    }
    return -1;
  }

  const Kind* backdrop() {
    return scene.kind(
        "backdrop", Picture{1600, 1000, 0, 0, {test::rect_layer(0, 0, 1600, 1000, backdrop_fill)}});
  }

  test::TempAssets assets;
  const SdlFiles files{assets.dir()};
  test::LinesLog log;
  test::SceneFixture scene;
  SurfacePtr surface;
  RendererPtr renderer;
  std::unique_ptr<ScreenPainter> painter;
  Letterbox box;
};

TEST_F(PainterTest, BarsBesideTheDesignSpaceAreACalmShadeOfTheBackdrop) {
  make(320, 100);  // a 16:5 drawable: bars left and right of a 160x100 design area
  Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000}});
  draw(rt);
  const std::uint32_t bar = pixel(10, 50);
  EXPECT_EQ(bar, bar_colour(rt) >> 8);
  EXPECT_EQ(pixel(310, 50), bar);
  EXPECT_EQ(pixel(160, 50), backdrop_fill >> 8);
  EXPECT_EQ(pixel(80, 0), backdrop_fill >> 8);  // the area's first column
  EXPECT_EQ(pixel(79, 0), bar);                 // and the bar's last
  EXPECT_NE(bar, backdrop_fill >> 8);
  // Close to the backdrop: each channel within a tenth.
  for (int shift : {0, 8, 16}) {
    const int b = static_cast<int>((bar >> shift) & 0xff);
    const int d = static_cast<int>(((backdrop_fill >> 8) >> shift) & 0xff);
    EXPECT_NEAR(b, d, 26);
  }
}

TEST_F(PainterTest, LargerDepthIsDrawnFirstAndTiesGoInComponentOrder) {
  make(160, 100);
  const Kind* red = scene.kind("red", test::square(400, 400, 0xff0000ff));
  const Kind* blue = scene.kind("blue", test::square(400, 400, 0x0000ffff));
  const Kind* green = scene.kind("green", test::square(200, 200, 0x00ff00ff));
  Runtime& rt = scene.open({{green, 800, 500, 1, 1, -1},  // first in order, but in front
                            {backdrop(), 0, 0, 1, 1, 1000},
                            {red, 700, 500, 1, 1, 0},
                            {blue, 900, 500, 1, 1, 0}});  // ties with red: drawn after it
  draw(rt);
  EXPECT_EQ(design_pixel(800, 500), 0x00ff00u);
  EXPECT_EQ(design_pixel(800, 380), 0x0000ffu);  // where red and blue overlap, above green
  EXPECT_EQ(design_pixel(550, 500), 0xff0000u);
  EXPECT_EQ(design_pixel(1050, 500), 0x0000ffu);
  EXPECT_EQ(design_pixel(100, 100), backdrop_fill >> 8);
}

TEST_F(PainterTest, ScalesStretchAboutTheOriginAndNegativeScalesFlip) {
  make(320, 200);
  assets.write("pictures/halves.svg", halves_svg);
  Layer img;
  img.type = Layer::Type::image;
  img.image = "pictures/halves.svg";
  img.w = img.h = 400;
  const Kind* k = scene.kind("halves", Picture{400, 400, 200, 200, {img}});
  Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000},
                            {k, 400, 500, 1, 1, 0},
                            {k, 1200, 500, -1, 1, 0},
                            {k, 800, 200, 0.5, 0.25, 0}});
  draw(rt);
  EXPECT_EQ(design_pixel(300, 500), 0xff0000u);
  EXPECT_EQ(design_pixel(500, 500), 0x0000ffu);
  EXPECT_EQ(design_pixel(1100, 500), 0x0000ffu) << "flipped: blue on the left";
  EXPECT_EQ(design_pixel(1300, 500), 0xff0000u);
  // Half as wide and a quarter as tall about (800, 200): 200 x 100 design units.
  EXPECT_EQ(design_pixel(750, 200), 0xff0000u);
  EXPECT_EQ(design_pixel(850, 200), 0x0000ffu);
  EXPECT_EQ(design_pixel(800, 260), backdrop_fill >> 8);
  EXPECT_EQ(design_pixel(690, 200), backdrop_fill >> 8);
}

TEST_F(PainterTest, ImagesKeepTheirAspectCentredInTheirLayer) {
  make(160, 100);
  assets.write("pictures/halves.svg", halves_svg);
  Layer img;
  img.type = Layer::Type::image;
  img.image = "pictures/halves.svg";
  img.w = 800;
  img.h = 400;
  const Kind* k = scene.kind("wide", Picture{800, 400, 400, 200, {img}});
  Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {k, 800, 500, 1, 1, 0}});
  draw(rt);
  // A square image in an 800x400 layer: 400x400 in the middle, backdrop at the sides.
  EXPECT_EQ(design_pixel(650, 500), 0xff0000u);
  EXPECT_EQ(design_pixel(950, 500), 0x0000ffu);
  EXPECT_EQ(design_pixel(500, 500), backdrop_fill >> 8);
  EXPECT_EQ(design_pixel(1100, 500), backdrop_fill >> 8);
}

TEST_F(PainterTest, LettersShareOneBaselineAndDescendersGoBelowIt) {
  make(1600, 1000);
  auto tile = [&](const std::string& letter) {
    Layer bg = test::rect_layer(0, 0, 400, 400, 0xffffffff);
    Layer g;
    g.type = Layer::Type::glyph;
    g.text = letter;
    g.w = g.h = 400;
    g.fill = 0x000000ff;
    return scene.kind("tile_" + letter, Picture{400, 400, 0, 0, {bg, g}});
  };
  Runtime& rt = scene.open({{tile("a"), 0, 0, 1, 1, 0},
                            {tile("x"), 400, 0, 1, 1, 0},
                            {tile("p"), 800, 0, 1, 1, 0},
                            {tile("d"), 1200, 0, 1, 1, 0}});
  draw(rt);
  const int a = lowest_ink(0, 400), x = lowest_ink(400, 800);
  const int p = lowest_ink(800, 1200), d = lowest_ink(1200, 1600);
  ASSERT_GT(a, 0);
  // Round letters overshoot the baseline a little, by design of the font.
  EXPECT_NEAR(a, x, 6);
  EXPECT_NEAR(a, d, 6);
  EXPECT_GT(p, a + 40) << "the descender of p goes below the baseline";
  // The span from a descender's foot to an ascender's top is centred in the tile.
  const int top = highest_ink(1200, 1600);
  EXPECT_NEAR((top + p) / 2.0, 200, 6);
  // About 75 % of the tile: the full span of the letters is most of it, not all.
  EXPECT_GT(p - top, 200);
  EXPECT_LT(p - top, 380);
}

TEST_F(PainterTest, PrewarmRasterisesTheScreenSoItsFirstDrawRasterisesNothing) {
  make(800, 500);
  Layer round = test::rect_layer(0, 0, 200, 200, 0xffd6a5ff);
  round.radius = 24;
  round.stroke = 0x1d2b53ff;
  round.stroke_width = 4;
  const Kind* k = scene.kind("round", Picture{200, 200, 100, 100, {round}});
  // One at scale 0, as a tile starts: prewarmed at its natural size.
  Runtime& rt =
      scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {k, 400, 400, 1, 1, 0}, {k, 900, 400, 0, 0, 0}});
  painter->prewarm(rt, box);
  const std::size_t made = painter->rasterised();
  EXPECT_EQ(made, 1u) << "both share one raster; the plain backdrop needs none";
  draw(rt);
  EXPECT_EQ(painter->rasterised(), made);
  rt.components()[2]->xscale = rt.components()[2]->yscale = 1;
  draw(rt);
  EXPECT_EQ(painter->rasterised(), made);
}

TEST_F(PainterTest, TexturesStayWithinTheirByteBoundOverManySizes) {
  PainterOptions o;
  o.texture_bytes = 256 * 1024;
  make(1600, 1000, o);
  Layer e;
  e.type = Layer::Type::ellipse;
  e.w = e.h = 200;
  e.fill = 0xffe08aff;
  const Kind* k = scene.kind("ball", Picture{200, 200, 100, 100, {e}});
  Runtime& rt = scene.open({{k, 800, 500, 0, 0, 0}});
  Component& ball = *rt.components()[0];
  std::size_t peak = 0;
  for (double s = 0.05; s <= 2.0; s += 0.01) {
    ball.xscale = ball.yscale = s;
    draw(rt);
    peak = std::max(peak, painter->texture_bytes());
  }
  EXPECT_LE(peak, o.texture_bytes + 400 * 400 * 4) << "at most one raster over the bound";
  EXPECT_GT(painter->rasterised(), painter->texture_count());
  painter->drop_textures();
  EXPECT_EQ(painter->texture_bytes(), 0u);
}

// A hill without a stroke is rasterised at half its pixels' scale and drawn scaled up: a quarter
// of the bytes, and the frame differs from the full-scale one only a little, along its edge. A
// stroked shape keeps its full scale, its stroke sharp.
TEST_F(PainterTest, AHillIsRasterisedAtHalfScaleAndDrawnCloseToItsFullScalePixels) {
  struct Case {
    std::uint32_t stroke;
    double stroke_width;
    bool smaller;
  };
  for (const Case& c :
       {Case{0, 0, true}, Case{0x1d2b53ffu, 6, false}, Case{0x1d2b5300u, 6, true}}) {
    Layer hill = hill_layer(1500);
    hill.stroke = c.stroke;
    hill.stroke_width = c.stroke_width;
    const Kind* k = scene.kind("hill", Picture{1600, 1000, 0, 0, {hill}});
    std::vector<std::uint32_t> frames[2];
    std::size_t bytes[2] = {};
    for (int i = 0; i < 2; ++i) {
      PainterOptions o;
      o.backdrop_shape_scale = i == 0 ? 1 : 0.5;
      make(1382, 864, o);
      Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {k, 0, 0, 1, 1, 0}});
      painter->prewarm(rt, box);
      draw(rt);
      bytes[i] = painter->texture_bytes();
      for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) frames[i].push_back(pixel(x, y));
    }
    if (!c.smaller) {
      EXPECT_EQ(bytes[1], bytes[0]);
      EXPECT_EQ(frames[1], frames[0]);
      continue;
    }
    EXPECT_LT(bytes[1], bytes[0] / 3) << c.stroke;
    long differ = 0;
    int most = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((frames[0][i] >> shift) & 0xff) -
                               static_cast<int>((frames[1][i] >> shift) & 0xff));
        most = std::max(most, d);
        if (d > 0 && shift == 0) ++differ;
      }
    }
    // Along the edge only: the hill's outline is some 1,700 pixels long in this window.
    EXPECT_LT(differ, 6000) << c.stroke;
    EXPECT_LE(most, 64) << c.stroke;
    EXPECT_EQ(design_pixel(350, 990), 0x3fb56bu);
    EXPECT_EQ(design_pixel(350, 740), backdrop_fill >> 8);
  }
}

// A layer that keeps its size is rasterised once more at its exact size and then copied as it
// is; one that keeps changing size goes on through its size buckets.
TEST_F(PainterTest, ALayerThatKeepsItsSizeGetsARasterOfItsExactSize) {
  make(1600, 1000);
  Layer round = test::rect_layer(0, 0, 101, 57, 0xffd6a5ff);
  round.radius = 10;
  const Kind* k = scene.kind("round", Picture{101, 57, 50, 28, {round}});
  Runtime& rt = scene.open({{k, 800, 500, 1, 1, 0}});
  Component& c = *rt.components()[0];
  draw(rt);  // no size before: a bucket (104 x 60)
  EXPECT_EQ(painter->rasterised(), 1u);
  draw(rt);  // the same size again: settled, 101 x 57
  EXPECT_EQ(painter->rasterised(), 2u);
  EXPECT_EQ(painter->texture_bytes(), (104u * 60 + 101 * 57) * 4);
  for (int i = 0; i < 5; ++i) draw(rt);
  EXPECT_EQ(painter->rasterised(), 2u);
  // Growing by three pixels a frame, as a tile does, goes through size buckets of four, and
  // settles when it stops.
  for (int i = 1; i <= 12; ++i) {
    c.xscale = c.yscale = 1 + i * 0.03;
    draw(rt);
  }
  const std::size_t grown = painter->rasterised();
  EXPECT_LE(grown, 2u + 10) << "fewer rasters than frames";
  draw(rt);
  EXPECT_EQ(painter->rasterised(), grown + 1);
}

// A round rectangle drawn at its raster's own size is rasterised without its straight runs
// and drawn from the pieces: pixel for pixel what its whole raster draws, over a table of
// sizes, radii, strokes, translucent fills and places a fraction of a pixel off the grid, for
// a fraction of the bytes, which the texture cache counts.
TEST_F(PainterTest, ARoundRectDrawnFromItsPiecesIsItsWholeRasterPixelForPixel) {
  struct Case {
    double x, y, w, h, radius, stroke_width;
    std::uint32_t fill, stroke;
    double xscale = 1;  // -1: flipped, drawn from its whole raster as before
  };
  const Case cases[] = {
      {400.3, 200.5, 363, 363, 58.8, 10, 0xffffffff, 0xff9a3cff},  // a menu button
      {10.5, 20.49, 900, 250, 40, 6, 0xffd6a5ff, 0x1d2b53ff},
      {33.7, 501.2, 1201.5, 301.5, 12.25, 2.5, 0x80ff0080, 0x1d2b53c0},  // translucent
      {700, 40, 150, 600, 75, 3, 0xffd6a5ff, 0x1d2b53ff},                // round ends
      {100.25, 100.75, 800, 700, 0, 30, 0x00000000, 0x224488ffu},        // a frame alone
      {-50.5, 300.4, 400, 200, 30, 0, 0xd7efc9ff, 0},  // reaching out of the window
      // A size bucket's own size: its raster drawn growing is the whole one, settled the
      // collapsed one, each under its own key.
      {100, 100, 896, 256, 40, 6, 0xffd6a5ff, 0x1d2b53ff},
      {1300.5, 600.25, 900, 250, 40, 6, 0xffd6a5ff, 0x1d2b53ff, -1},
  };
  PainterOptions whole_options;
  whole_options.run_middle = 0;
  // Drawn twice (a size bucket, then settled at its own size), or from rasters made ahead and
  // a prewarm (settled at once, its collapsed raster handed over).
  for (const bool ahead : {false, true}) {
    for (const int middle : {64, 1, 7}) {
      for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " at " +
                     std::to_string(k.x) + " middle " + std::to_string(middle) +
                     (ahead ? " made ahead" : ""));
        PainterOptions options;
        options.run_middle = middle;
        make(1600, 1000, options);
        auto [whole_surface, whole_renderer, whole_painter] = beside(whole_options);
        ScreenPainter& whole = *whole_painter;
        Layer l = test::rect_layer(0, 0, k.w, k.h, k.fill);
        l.radius = k.radius;
        l.stroke = k.stroke;
        l.stroke_width = k.stroke_width;
        const Kind* kind = scene.kind("round", Picture{k.w, k.h, 0, 0, {l}});
        Runtime& rt =
            scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {kind, k.x, k.y, k.xscale, 1, 0}});
        if (ahead) {
          std::vector<Placed> shown;
          for (const auto& c : rt.components())
            shown.push_back({c.get(), c->x, c->y, c->xscale, c->yscale, &c->kind().picture()});
          painter->take(ScreenPainter::rasterise_ahead(shown, box, files, RastersOf::all, options));
          painter->prewarm(rt, box);
          EXPECT_EQ(painter->taken(), 1u);
          EXPECT_EQ(painter->rasterised(), 1u);
          whole.prewarm(rt, box);
        }
        for (int i = ahead ? 1 : 0; i < 2; ++i) {
          draw(rt);
          whole.draw(rt, box);
        }
        SDL_RenderFlush(whole_renderer.get());
        for (int y = 0; y < 1000; ++y) {
          const auto* a =
              static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
          const auto* b = static_cast<const std::uint32_t*>(whole_surface->pixels) +
                          y * whole_surface->pitch / 4;
          for (int x = 0; x < 1600; ++x) ASSERT_EQ(a[x], b[x]) << "at " << x << "," << y;
        }
        // Its settled size in whole pixels, and the bucket raster drawn before it.
        const double x0 = k.xscale < 0 ? k.x - k.w : k.x;
        const int w = static_cast<int>(std::round(x0 + k.w) - std::round(x0));
        const int h = static_cast<int>(std::round(k.y + k.h) - std::round(k.y));
        const auto c = collapse_of(l, w, h, middle);
        ASSERT_TRUE(c);
        const int bw = ahead ? 0 : size_bucket(k.w), bh = ahead ? 0 : size_bucket(k.h);
        const std::size_t bucket = std::size_t{4} * bw * bh, exact = std::size_t{4} * w * h;
        const std::size_t kept = k.xscale < 0 ? exact : std::size_t{4} * c->x.kept() * c->y.kept();
        EXPECT_EQ(painter->texture_bytes(), bucket + kept);
        EXPECT_EQ(whole.texture_bytes(), (bw == w && bh == h ? 0 : bucket) + exact)
            << "one whole raster serves both sizes when they are the same";
        if (k.xscale > 0) {
          EXPECT_LT(2 * kept, exact);
        }
      }
    }
  }
}

// Above the raster scale's cap a round rectangle's pieces are drawn scaled up in squares. It
// shows as its whole raster scaled up does: no gap at any seam between its pieces however thin
// a square cuts them, its solid parts the very same pixels, its soft edges as near to a raster
// made at the window's own scale; and from a fraction of the memory.
TEST_F(PainterTest, ARoundRectScaledUpFromItsPiecesLooksAsItsWholeRasterDoes) {
  struct Case {
    double x, y, w, h, radius, stroke_width;
    std::uint32_t fill, stroke;
  };
  const Case cases[] = {
      {400, 200, 460, 460, 44, 8, 0xffffffff, 0xe8d8b0ff},  // a word card
      {10, 20, 900, 250, 40, 6, 0xffd6a5ff, 0x1d2b53ff},
      {33, 501, 1201, 301, 12.25, 2.5, 0x80ff0080, 0x1d2b53c0},  // translucent
      {700, 40, 150, 600, 75, 3, 0xffd6a5ff, 0x1d2b53ff},        // round ends
      {-50, 300, 400, 200, 30, 0, 0xd7efc9ff, 0},                // reaching out of the window
  };
  // How far a frame is from one drawn from rasters at the window's own scale: the mean of
  // its channels' differences, and how many pixels differ by more than a quarter.
  struct Off {
    double mean = 0;
    long far = 0;
  };
  const auto off = [](const SDL_Surface* a, const SDL_Surface* b) {
    Off o;
    for (int y = 0; y < a->h; ++y) {
      const auto* p = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
      const auto* q = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
      for (int x = 0; x < a->w; ++x) {
        int d = 0;
        for (int c = 0; c < 4; ++c) {
          d = std::max(d, std::abs(p[4 * x + c] - q[4 * x + c]));
          o.mean += std::abs(p[4 * x + c] - q[4 * x + c]);
        }
        if (d > 64) ++o.far;
      }
    }
    o.mean /= 4.0 * a->w * a->h;
    return o;
  };
  // The window's pixels a raster's: a 4K window's, and beyond, where a piece's pixel is more
  // than two of the window's.
  for (const double zoom : {1.42, 2.5, 3.7}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " zoom " +
                   std::to_string(zoom));
      PainterOptions pieces;
      pieces.max_raster_area = 1600.0 * 1000 / (zoom * zoom);
      pieces.scaled_grid = 64;
      PainterOptions whole_options = pieces;
      whole_options.run_middle = 0;
      PainterOptions own_scale;
      own_scale.max_raster_area = 0;
      make(1600, 1000, pieces);
      auto [whole_surface, whole_renderer, whole] = beside(whole_options);
      auto [own_surface, own_renderer, own] = beside(own_scale);
      Layer l = test::rect_layer(0, 0, k.w, k.h, k.fill);
      l.radius = k.radius;
      l.stroke = k.stroke;
      l.stroke_width = k.stroke_width;
      const Kind* kind = scene.kind("round", Picture{k.w, k.h, 0, 0, {l}});
      Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {kind, k.x, k.y, 1, 1, 0}});
      for (ScreenPainter* p : {painter.get(), whole.get(), own.get()}) {
        p->prewarm(rt, box);
        p->draw(rt, box);
      }
      for (SDL_Renderer* r : {renderer.get(), whole_renderer.get(), own_renderer.get()})
        SDL_RenderFlush(r);
      // More than a raster's pixel inside its outline and its stroke, the pixels are solid.
      const double inset = k.stroke_width + 2 * zoom, inset_x = std::max(inset, k.radius + inset);
      for (int y = static_cast<int>(k.y + inset); y < k.y + k.h - inset; ++y) {
        const auto* a = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
        const auto* b =
            static_cast<const std::uint32_t*>(whole_surface->pixels) + y * whole_surface->pitch / 4;
        for (int x = std::max(0, static_cast<int>(k.x + inset_x)); x < k.x + k.w - inset_x; ++x)
          ASSERT_EQ(a[x], b[x]) << "at " << x << "," << y << ": a seam shows";
      }
      const Off from_pieces = off(surface.get(), own_surface.get());
      const Off from_whole = off(whole_surface.get(), own_surface.get());
      EXPECT_LE(from_pieces.mean, from_whole.mean * 1.25 + 1e-3);
      EXPECT_LE(from_pieces.far, from_whole.far + from_whole.far / 4 + 8);
      // In a 4K window each of them takes less than half its whole raster's memory (the word
      // card a sixth); where a raster is smaller, it may be as large.
      if (zoom < 2)
        EXPECT_LT(2 * painter->texture_bytes(), whole->texture_bytes());
      else
        EXPECT_LE(painter->texture_bytes(), whole->texture_bytes());
    }
  }
  EXPECT_TRUE(log.lines.empty()) << log.text();
}

// The backdrop's hills reach far below and beside the design area: only what shows is
// rasterised, and it is drawn where the whole would be; on a large display too, where the
// whole hill would be longer than a raster may be.
TEST_F(PainterTest, ALargeShapeReachingOutsideIsRasterisedOnlyWhereItShows) {
  for (const int w : {800, 3200}) {
    make(w, w * 5 / 8);
    Layer hill;
    hill.type = Layer::Type::ellipse;
    hill.x = -400;
    hill.y = 760;
    hill.w = 1500;
    hill.h = 520;
    hill.fill = 0x3fb56bffu;
    const Kind* k = scene.kind("hill", Picture{1600, 1000, 0, 0, {hill}});
    Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {k, 0, 0, 1, 1, 0}});
    painter->prewarm(rt, box);
    draw(rt);
    EXPECT_EQ(painter->rasterised(), 1u) << w;
    const double scale = w / 1600.0;
    const auto whole = static_cast<std::size_t>(1500 * scale * 520 * scale * 4);
    EXPECT_LT(painter->texture_bytes(), whole / 2) << w;
    EXPECT_EQ(design_pixel(350, 990), 0x3fb56bu) << w;   // the top of the hill, in the middle
    EXPECT_EQ(design_pixel(20, 980), 0x3fb56bu) << w;    // its flank at the left edge
    EXPECT_EQ(design_pixel(1200, 990), 0x336699u) << w;  // beside it
    EXPECT_EQ(design_pixel(350, 740), 0x336699u) << w;   // above it
    EXPECT_EQ(design_pixel(20, 770), 0x336699u) << w;    // above its flank
  }
}

// Without a fixed bound, the cache holds two design areas' worth, at least 8 MiB and at most
// 12 MiB, and follows the window's size up to about 1550x970.
TEST_F(PainterTest, TheTextureBoundFollowsTheDesignAreaAsDrawn) {
  make(1400, 875);
  const Kind* k = scene.kind("dot", test::square(10, 10, 0xffffffff));
  Runtime& rt = scene.open({{k, 800, 500, 1, 1, 0}});
  draw(rt);
  EXPECT_EQ(painter->texture_bound(), 2u * 1400 * 875 * 4);
  box = fit_letterbox(1600, 1000, 800, 500);
  draw(rt);
  EXPECT_EQ(painter->texture_bound(), std::size_t{8} << 20);
  box = fit_letterbox(1600, 1000, 3840, 2400);
  draw(rt);
  EXPECT_EQ(painter->texture_bound(), std::size_t{12} << 20);
  PainterOptions fixed;
  fixed.texture_bytes = 1 << 20;
  make(1600, 1000, fixed);
  draw(rt);
  EXPECT_EQ(painter->texture_bound(), std::size_t{1} << 20);
}

// A screen whose own rasters outgrow the bound (as in a 4K window) keeps them: the bound grows
// to half as much again as the frame on screen draws, instead of every frame making them anew.
TEST_F(PainterTest, AScreenWhoseRastersOutgrowTheBoundIsNotRasterisedEveryFrame) {
  PainterOptions o;
  o.min_texture_bytes = o.max_texture_bytes = 64 * 1024;
  make(800, 500, o);
  std::vector<Placement> placements;
  for (int i = 0; i < 6; ++i) {
    Layer round = test::rect_layer(0, 0, 200, 200, 0xffd6a5ffu + (i << 8));
    round.radius = 20 + i;  // six rasters of 100x100, 240 kB in all
    placements.push_back(
        {scene.kind("tile" + std::to_string(i), Picture{200, 200, 100, 100, {round}}),
         150.0 + 250 * i, 500, 1, 1, 0});
  }
  Layer dot;
  dot.type = Layer::Type::ellipse;
  dot.w = dot.h = 40;
  dot.fill = 0x202020ffu;
  placements.push_back({scene.kind("dot", Picture{40, 40, 20, 20, {dot}}), 800, 900, 1, 1, -1});
  Runtime& rt = scene.open(placements);
  painter->prewarm(rt, box);
  draw(rt);
  const std::size_t made = painter->rasterised();
  for (int f = 1; f <= 10; ++f) {
    rt.components().back()->xscale = 1 + f * 0.1;  // one small thing grows; the rest stays
    draw(rt);
  }
  EXPECT_LE(painter->rasterised(), made + 10) << "only the growing dot's rasters";
  EXPECT_GE(painter->texture_bound(), std::size_t{6} * 100 * 100 * 4 * 3 / 2);
  // It grows no further than its own bound for that: a frame that draws more makes what it
  // lacks again as it draws.
  o.max_held_texture_bytes = 128 * 1024;
  make(800, 500, o);
  Runtime& again = scene.open(placements);
  for (int f = 0; f < 3; ++f) draw(again);
  EXPECT_EQ(painter->texture_bound(), std::size_t{128} * 1024);
}

// A picture that is broken, or gone since start-up, is left out with one line on the log
// naming its file, however often it would be drawn; the rest of the screen is drawn. A PNG is
// decoded only when the size its header declares is within the fixed budget (16 Mpx, 8192 a
// side): a file of a few bytes may declare 20000 x 20000 pixels, 1.6 GB decoded. A file that
// is no PNG is not decoded either, whatever else it might be.
TEST_F(PainterTest, ABrokenOrMissingPictureIsLeftOutWithOneLineAndTheRestIsDrawn) {
  assets.write("pictures/broken.svg", "this is not an svg");
  const std::string ihdr("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0",
                         29);
  assets.write("pictures/huge.png", ihdr + std::string(1000, '\0'));
  assets.write("pictures/bitmap.png", "BM" + std::string(100, '\0'));
  struct Case {
    const char* name;
    const char* file;
    const char* why;  // null: any reason SDL_image gives
  };
  const Case pictures[] = {
      {"broken", "pictures/broken.svg", nullptr},
      {"gone", "pictures/gone.svg", nullptr},
      {"huge", "pictures/huge.png",
       "20000x20000 pixels, more than a picture may have (8192 a side, 16777216 in all)"},
      {"bitmap", "pictures/bitmap.png", "not a PNG or SVG picture"}};
  for (const auto& [name, file, why] : pictures) {
    log.lines.clear();
    make(160, 100);
    Layer img;
    img.type = Layer::Type::image;
    img.image = file;
    img.w = img.h = 400;
    const Kind* k = scene.kind(
        name, Picture{400, 400, 200, 200, {test::rect_layer(0, 0, 400, 400, 0x00ff00ff), img}});
    Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {k, 800, 500, 1, 1, 0}});
    draw(rt);
    painter->prewarm(rt, box);
    draw(rt);
    EXPECT_EQ(design_pixel(800, 500), 0x00ff00u) << file;
    ASSERT_EQ(log.lines.size(), 1u) << file << ":\n" << log.text();
    const std::string& line = log.lines[0];
    const std::string start = "wordgarden: picture " + files.name(file) + ": ";
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_GT(line.size(), start.size() + 16) << "with the reason: " << line;
    EXPECT_EQ(line.substr(line.size() - 16), "; it is left out") << line;
    if (why) {
      EXPECT_EQ(line, start + why + "; it is left out");
    }
  }
}

// Whatever scale the screen data gives a layer, what is drawn keeps within the raster budget
// (here 320 px a side and 32,000 in all, twice the 160x100 design area's side and pixels): an
// image, a
// letter and shapes at scale 100 and 100,000 show the part of themselves that falls in the
// design area; a scale or a size that is no finite number draws nothing, and nothing more.
TEST_F(PainterTest, EveryRasterKeepsWithinTheBudgetAtAnyScale) {
  const double inf = std::numeric_limits<double>::infinity();
  assets.write("pictures/halves.svg", halves_svg);
  Layer img;
  img.type = Layer::Type::image;
  img.image = "pictures/halves.svg";
  img.w = img.h = 400;
  Layer letter;
  letter.type = Layer::Type::glyph;
  letter.text = "l";
  letter.w = letter.h = 400;
  letter.fill = 0x000000ff;
  Layer ball;
  ball.type = Layer::Type::ellipse;
  ball.w = ball.h = 400;
  ball.fill = 0xffe08aff;
  Layer huge = img;
  huge.w = huge.h = 1e308;
  struct Case {
    const char* name;
    Layer layer;
    double scale;
    std::uint32_t left, right;  // at design (400, 500) and (1200, 500)
  };
  const std::uint32_t back = backdrop_fill >> 8;
  const Case cases[] = {
      {"image at 100", img, 100, 0xff0000u, 0x0000ffu},
      {"image at -100, flipped", img, -100, 0x0000ffu, 0xff0000u},
      {"image at 9", img, 9, 0xff0000u, 0x0000ffu},  // over the budget by a little
      {"letter at 100", letter, 100, 0x000000u, 0x000000u},
      {"ellipse at 100000", ball, 1e5, 0xffe08au, 0xffe08au},
      {"ellipse at -1e300", ball, -1e300, 0xffe08au, 0xffe08au},
      {"image at 1e308", img, 1e308, back, back},
      {"image at infinity", img, inf, back, back},
      {"image at NaN", img, std::nan(""), back, back},
      // A texel of it is larger than the design area: the one at its middle shows.
      {"an image 1e308 units wide", huge, 1, 0x0000ffu, 0x0000ffu},
  };
  for (const Case& c : cases) {
    make(160, 100);
    const Kind* k =
        scene.kind(c.name, Picture{c.layer.w, c.layer.h, c.layer.w / 2, c.layer.h / 2, {c.layer}});
    Runtime& rt =
        scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {k, 800, 500, c.scale, std::abs(c.scale), 0}});
    painter->prewarm(rt, box);
    for (int i = 0; i < 3; ++i) draw(rt);  // bucketed, then settled
    EXPECT_LE(painter->texture_bytes(), 3u * 32000 * 4) << c.name;
    EXPECT_EQ(design_pixel(400, 500), c.left) << c.name;
    EXPECT_EQ(design_pixel(1200, 500), c.right) << c.name;
    EXPECT_TRUE(log.lines.empty()) << c.name << ": " << log.text();
  }
}

// A small PNG is drawn; it is decoded once, at its own size.
TEST_F(PainterTest, APngIsDrawnAtItsPlace) {
  SurfacePtr red(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(red.get(), nullptr, 0xffff0000u);
  assets.write("pictures/nothing.txt", "");  // the folder for the PNG
  ASSERT_EQ(IMG_SavePNG(red.get(), (assets.dir() / "pictures/red.png").c_str()), 0)
      << IMG_GetError();
  make(160, 100);
  Layer img;
  img.type = Layer::Type::image;
  img.image = "pictures/red.png";
  img.w = img.h = 400;
  const Kind* k = scene.kind("red", Picture{400, 400, 200, 200, {img}});
  Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {k, 800, 500, 1, 1, 0}});
  draw(rt);
  draw(rt);
  EXPECT_EQ(design_pixel(800, 500), 0xff0000u);
  EXPECT_EQ(design_pixel(500, 500), backdrop_fill >> 8);
  EXPECT_EQ(painter->rasterised(), 1u);
  EXPECT_TRUE(log.lines.empty()) << log.text();
}

// Drawing only what changed leaves the drawable exactly as drawing it whole would, frame after
// frame, while components move, grow through size buckets and settle, flip, change depth, come
// and go, overlap translucent fills and pictures; and when nothing changed nothing is drawn.
TEST_F(PainterTest, DrawingOnlyWhatChangedGivesTheSamePixelsAsDrawingItAll) {
  assets.write("pictures/halves.svg", halves_svg);
  for (const PainterOptions& options : drawing_ways()) {
    SCOPED_TRACE(options.scaled_grid * 1000 + options.max_shape_side + options.run_middle);
    changes_match_whole_draws(options);
  }
}

void PainterTest::changes_match_whole_draws(const PainterOptions& options) {
  make(480, 300, options);
  auto [whole_surface, whole_renderer, whole_painter] = beside(options);
  ScreenPainter& whole = *whole_painter;
  const Layer img = halves_layer(200);
  const Layer round = tile_layer();
  const Layer letter = letter_layer();
  const Layer hill = hill_layer(2600);
  const Kind* tile = scene.kind("tile", Picture{200, 120, 100, 60, {round, letter}});
  const Kind* pic = scene.kind("pic", Picture{200, 200, 100, 100, {img}});
  const Kind* veil = scene.kind("veil", test::square(500, 300, 0x0000ff60));
  const Kind* hills = scene.kind("hills", Picture{1600, 1000, 0, 0, {hill}});
  Layer board = round;
  board.w = 1100;
  board.h = 700;
  const Kind* panel = scene.kind("panel", Picture{1100, 700, 550, 350, {board}});
  Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000},
                            {hills, 0, 0, 1, 1, 900},
                            {panel, 800, 480, 1, 1, 800},
                            {tile, 300, 300, 0, 0, 0},
                            {tile, 800, 300, 1, 1, 0},
                            {pic, 1200, 600, 1, 1, 0},
                            {veil, 700, 500, 1, 1, -1}});
  auto& cs = rt.components();
  auto frames_equal = [&](int frame) {
    SDL_RenderFlush(renderer.get());
    SDL_RenderFlush(whole_renderer.get());
    for (int y = 0; y < 300; ++y) {
      const auto* a = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
      const auto* b =
          static_cast<const std::uint32_t*>(whole_surface->pixels) + y * whole_surface->pitch / 4;
      for (int x = 0; x < 480; ++x)
        if (a[x] != b[x]) {
          ADD_FAILURE() << "frame " << frame << " at " << x << "," << y << ": " << std::hex << a[x]
                        << " drawn in parts, " << b[x] << " drawn whole";
          return false;
        }
    }
    return true;
  };
  EXPECT_EQ(painter->draw_changes(rt, box), nullptr) << "the first draw is whole";
  whole.draw(rt, box);
  ASSERT_TRUE(frames_equal(0));
  int parts = 0;
  for (int f = 1; f <= 90; ++f) {
    Component& growing = *cs[3];
    growing.xscale = growing.yscale = std::min(1.0, f * 0.03);  // grows, then settles
    cs[3]->x = 800 + 7.3 * std::sin(f * 0.4);                   // wiggles
    cs[4]->xscale = f % 30 < 15 ? 1 : -1;                       // flips now and then
    cs[4]->y = 600 + f * 1.7;
    cs[5]->x = 700 + f * 3.1;        // a translucent veil over the others
    if (f == 40) cs[2]->depth = -2;  // to the front
    if (f == 60) cs[1]->xscale = 1.02;
    const auto* rects = painter->draw_changes(rt, box);
    whole.draw(rt, box);
    if (rects) {
      ++parts;
      for (const SDL_Rect& r : *rects) {
        EXPECT_GE(r.x, box.area.x);
        EXPECT_LE(r.x + r.w, box.area.x + box.area.w);
      }
    }
    ASSERT_TRUE(frames_equal(f));
  }
  EXPECT_GT(parts, 60) << "most frames are drawn in parts";
  const auto* none = painter->draw_changes(rt, box);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->empty()) << "nothing changed, nothing drawn";
}

// A new screen's first frame drawn only where it differs from the screen before leaves the
// drawable exactly as drawing it whole would: through screens that share the backdrop, its
// hills and a tile in its place, one that opens the same screen again, one with other bars, one
// that draws a shared layer in another order, each followed by frames of motion; and what the
// screens share is not drawn again.
TEST_F(PainterTest, AScreenChangeDrawnWhereItDiffersGivesTheSamePixelsAsDrawingItAll) {
  assets.write("pictures/halves.svg", halves_svg);
  for (const PainterOptions& options : drawing_ways()) {
    SCOPED_TRACE(options.scaled_grid * 1000 + options.max_shape_side + options.run_middle);
    screen_changes_match_whole_draws(options);
  }
}

void PainterTest::screen_changes_match_whole_draws(const PainterOptions& options) {
  make(480, 300, options);
  auto [whole_surface, whole_renderer, whole_painter] = beside(options);
  ScreenPainter& whole = *whole_painter;
  const Kind* tile = scene.kind("tile", Picture{200, 120, 100, 60, {tile_layer(), letter_layer()}});
  const Kind* pic = scene.kind("pic", Picture{200, 200, 100, 100, {halves_layer(200)}});
  const Kind* veil = scene.kind("veil", test::square(500, 300, 0x0000ff60));
  const Kind* hills = scene.kind("hills", Picture{1600, 1000, 0, 0, {hill_layer(2600)}});
  const Kind* dusk = scene.kind(
      "dusk", Picture{1600, 1000, 0, 0, {test::rect_layer(0, 0, 1600, 1000, 0x553366ffu)}});
  // A board behind the tiles, a round rectangle with long straight runs.
  Layer board = tile_layer();
  board.w = 1100;
  board.h = 700;
  const Kind* panel = scene.kind("panel", Picture{1100, 700, 550, 350, {board}});
  // Drawn whole, not at all, in parts without what the screens share, or in parts however
  // large (a layer drawn in another order is drawn again with all it meets).
  enum class Drawn { whole, nothing, parts, over_parts };
  struct Change {
    const char* what;
    std::vector<Placement> shown;
    Drawn drawn;
    bool moves;  // the last component moves and grows in the frames after the first
  };
  const std::vector<Placement> shared{{backdrop(), 0, 0, 1, 1, 1000},
                                      {hills, 0, 0, 1, 1, 900},
                                      {tile, 800, 300, 1, 1, 0},
                                      {pic, 300, 700, -1, 1, 0},
                                      {veil, 1200, 700, 1, 1, -1}};
  const std::vector<Placement> with_board{{backdrop(), 0, 0, 1, 1, 1000},
                                          {hills, 0, 0, 1, 1, 900},
                                          {panel, 800, 480, 1, 1, 800},
                                          {tile, 500, 400, 1, 1, 0}};
  const std::vector<Change> changes{
      {"the first screen",
       {{backdrop(), 0, 0, 1, 1, 1000},
        {hills, 0, 0, 1, 1, 900},
        {tile, 800, 300, 1, 1, 0},
        {pic, 1200, 600, 1, 1, 0},
        {tile, 300, 300, 0, 0, 0}},
       Drawn::whole,
       true},
      {"the backdrop, its hills and a tile stay", shared, Drawn::parts, false},
      {"the same screen again", shared, Drawn::nothing, true},
      {"the same screen again after motion", shared, Drawn::parts, true},
      {"a tile under the hills",
       {{backdrop(), 0, 0, 1, 1, 1000},
        {tile, 800, 300, 1, 1, 950},
        {hills, 0, 0, 1, 1, 900},
        {veil, 900, 400, 1, 1, 0}},
       Drawn::over_parts,
       true},
      {"the tile over the hills again",
       {{backdrop(), 0, 0, 1, 1, 1000},
        {hills, 0, 0, 1, 1, 900},
        {tile, 800, 300, 1, 1, 0},
        {pic, 800, 300, 0.5, 0.5, -1}},
       Drawn::over_parts,
       true},
      {"a board under a tile", with_board, Drawn::over_parts, false},
      {"the board again, a tile moving over it", with_board, Drawn::nothing, true},
      {"other bars", {{dusk, 0, 0, 1, 1, 1000}, {tile, 400, 500, 0, 0, 0}}, Drawn::whole, true},
  };
  auto frames_equal = [&](const std::string& frame) {
    SDL_RenderFlush(renderer.get());
    SDL_RenderFlush(whole_renderer.get());
    for (int y = 0; y < 300; ++y) {
      const auto* a = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
      const auto* b =
          static_cast<const std::uint32_t*>(whole_surface->pixels) + y * whole_surface->pitch / 4;
      for (int x = 0; x < 480; ++x)
        if (a[x] != b[x]) {
          ADD_FAILURE() << frame << " at " << x << "," << y << ": " << std::hex << a[x]
                        << " drawn in parts, " << b[x] << " drawn whole";
          return false;
        }
    }
    return true;
  };
  const double area = static_cast<double>(box.area.w) * box.area.h;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Runtime& rt = scene.open(change.shown);
    // As the front end does: the new screen's rasters are made, and the screen before's it does
    // not draw given up, before its first frame is drawn.
    painter->prewarm(rt, box);
    whole.prewarm(rt, box);
    const auto* rects = painter->draw_changes(rt, box, true);
    whole.draw(rt, box);
    ASSERT_TRUE(frames_equal(std::string(change.what) + ", its first frame"));
    double drawn = 0;
    if (rects)
      for (const SDL_Rect& r : *rects) drawn += static_cast<double>(r.w) * r.h;
    switch (change.drawn) {
      case Drawn::whole:
        EXPECT_EQ(rects, nullptr);
        break;
      case Drawn::nothing:
        ASSERT_NE(rects, nullptr);
        EXPECT_TRUE(rects->empty());
        break;
      case Drawn::parts:
        ASSERT_NE(rects, nullptr);
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, 0.8 * area) << "what the screens share is not drawn again";
        break;
      case Drawn::over_parts:
        ASSERT_NE(rects, nullptr);
        EXPECT_GT(drawn, 0);
        break;
    }
    Component& moving = *rt.components().back();
    for (int f = 1; f <= (change.moves ? 12 : 0); ++f) {
      moving.x += 23.7;
      moving.xscale = moving.yscale = std::min(1.0, f * 0.1);
      painter->draw_changes(rt, box);
      whole.draw(rt, box);
      ASSERT_TRUE(frames_equal(std::string(change.what) + ", frame " + std::to_string(f)));
    }
  }
}

// Rasters are made at most at the scale of a 2560x1600 window: at or below it each layer at
// its size, above it (a 4K window) at the 2560x1600 window's sizes, drawn scaled up.
TEST_F(PainterTest, RastersAboveTheCapAreMadeAtTheCapsScale) {
  Layer round = test::rect_layer(0, 0, 100, 100, 0xffd6a5ff);
  round.radius = 10;
  const Kind* k = scene.kind("round", Picture{100, 100, 50, 50, {round}});
  // The bytes of the one raster of a settled 100x100 layer in a window of w x h.
  auto raster_bytes = [&](int w, int h, const PainterOptions& options) {
    make(w, h, options);
    Runtime& rt = scene.open({{k, 800, 500, 1, 1, 0}});
    painter->prewarm(rt, box);
    draw(rt);
    EXPECT_EQ(painter->rasterised(), 1u) << w;
    return painter->texture_bytes();
  };
  // Rasterised whole, without leaving out its straight runs, so that its bytes tell its size.
  PainterOptions whole;
  whole.run_middle = 0;
  PainterOptions uncapped = whole;
  uncapped.max_raster_area = 0;
  const struct {
    int w, h;
    int side;  // the raster's side, one pixel either way
  } cases[] = {
      {1382, 864, 86},    // below the cap: its size as drawn
      {2560, 1600, 160},  // at the cap
      {3840, 2160, 160},  // above it: a design area of 3456x2160 at 2560x1600's scale
      {7680, 4800, 160},  // far above it
      {2560, 1920, 160},  // taller than 16:10: 2560x1600 again
  };
  for (const auto& c : cases) {
    const std::size_t bytes = raster_bytes(c.w, c.h, whole);
    EXPECT_GE(bytes, std::size_t{4} * (c.side - 1) * (c.side - 1)) << c.w << "x" << c.h;
    EXPECT_LE(bytes, std::size_t{4} * (c.side + 1) * (c.side + 1)) << c.w << "x" << c.h;
    const std::size_t own = raster_bytes(c.w, c.h, uncapped);
    if (c.w <= 2560)
      EXPECT_EQ(bytes, own) << c.w << "x" << c.h;
    else
      EXPECT_GT(own, bytes * 3 / 2) << c.w << "x" << c.h;
  }
}

// A 4K window's rasters at the capped scale draw every picture at its place and size: the
// frame differs from one drawn with rasters at the window's own scale only in soft edges.
TEST_F(PainterTest, AboveTheCapPicturesStayAtTheirPlaceAndSize) {
  assets.write("pictures/halves.svg", halves_svg);
  const Layer img = halves_layer(300);
  const Layer round = tile_layer();
  const Layer letter = letter_layer();
  const Layer hill = hill_layer(1500);
  const Kind* tile = scene.kind("tile", Picture{200, 120, 100, 60, {round, letter}});
  const Kind* pic = scene.kind("pic", Picture{300, 300, 150, 150, {img}});
  const Kind* hills = scene.kind("hills", Picture{1600, 1000, 0, 0, {hill}});
  auto frame = [&](const PainterOptions& options) {
    make(3840, 2160, options);
    Runtime& rt = scene.open({{backdrop(), 0, 0, 1, 1, 1000},
                              {hills, 0, 0, 1, 1, 900},
                              {tile, 420, 300, 1, 1, 0},
                              {pic, 1100, 420, 1, 1, 0}});
    painter->prewarm(rt, box);
    draw(rt);
    draw(rt);
    EXPECT_TRUE(log.lines.empty()) << log.text();
    return SurfacePtr(SDL_DuplicateSurface(surface.get()));
  };
  PainterOptions uncapped;
  uncapped.max_raster_area = 0;
  const SurfacePtr own = frame(uncapped);
  const SurfacePtr capped = frame({});
  ASSERT_TRUE(own && capped);
  long far = 0;
  double sum = 0;
  for (int y = 0; y < 2160; ++y) {
    const auto* a = static_cast<const std::uint8_t*>(own->pixels) + y * own->pitch;
    const auto* b = static_cast<const std::uint8_t*>(capped->pixels) + y * capped->pitch;
    for (int x = 0; x < 3840 * 4; ++x) {
      const int d = std::abs(a[x] - b[x]);
      sum += d;
      if (d > 64) ++far;
    }
  }
  const double channels = 3840.0 * 2160 * 4;
  EXPECT_LT(sum / channels, 0.2) << "on average";
  EXPECT_LT(far, static_cast<long>(channels / 2000)) << "channels far apart";
  // The picture's halves and the hill where they belong.
  EXPECT_EQ(design_pixel(1000, 420), 0xff0000u);
  EXPECT_EQ(design_pixel(1200, 420), 0x0000ffu);
  EXPECT_EQ(design_pixel(1100, 250), backdrop_fill >> 8);
  EXPECT_EQ(design_pixel(350, 990), 0x3fb56bu);
  EXPECT_EQ(design_pixel(20, 980), 0x3fb56bu);
  EXPECT_EQ(design_pixel(20, 770), backdrop_fill >> 8);
}

// On a screen change the rasters of the screen before that the new one does not draw go before
// the new one's are made: the cache never holds both screens' at once, and what they share is
// kept, not made again.
TEST_F(PainterTest, AScreenChangeGivesUpTheRastersOfTheScreenBeforeFirst) {
  make(1600, 1000);
  auto ball = [&](const std::string& name, std::uint32_t fill) {
    Layer e;
    e.type = Layer::Type::ellipse;
    e.w = e.h = 200;
    e.fill = fill;
    return scene.kind(name, Picture{200, 200, 100, 100, {e}});
  };
  const Kind* a = ball("a", 0xff0000ffu);
  const Kind* b = ball("b", 0x00ff00ffu);
  const Kind* c = ball("c", 0x0000ffffu);
  constexpr std::size_t one = 200 * 200 * 4;
  struct Step {
    std::vector<const Kind*> shown;
    std::size_t made;  // rasters made by the screen's prewarm
  };
  // a and b; then b and c (b kept); then a alone (made again, b and c gone); then a again.
  const std::vector<Step> steps{{{a, b}, 2}, {{b, c}, 1}, {{a}, 1}, {{a}, 0}};
  for (const Step& step : steps) {
    std::vector<Placement> placements{{backdrop(), 0, 0, 1, 1, 1000}};
    for (std::size_t i = 0; i < step.shown.size(); ++i)
      placements.push_back({step.shown[i], 400.0 + 400 * i, 500, 1, 1, 0});
    Runtime& rt = scene.open(placements);
    const std::size_t before = painter->rasterised();
    painter->prewarm(rt, box);
    EXPECT_EQ(painter->rasterised() - before, step.made);
    EXPECT_EQ(painter->texture_count(), step.shown.size());
    EXPECT_EQ(painter->texture_bytes(), step.shown.size() * one);
    draw(rt);
    EXPECT_EQ(painter->rasterised() - before, step.made) << "the first draw makes nothing";
    for (std::size_t i = 0; i < step.shown.size(); ++i)
      EXPECT_EQ(design_pixel(400.0 + 400 * i, 500), step.shown[i]->picture().layers[0].fill >> 8);
    EXPECT_EQ(design_pixel(1400, 500), backdrop_fill >> 8);
  }
  EXPECT_EQ(painter->peak_texture_bytes(), 2 * one) << "never a screen's rasters beside another's";
}

// The font is opened on the first letter drawn: a screen without letters leaves FreeType alone.
TEST_F(PainterTest, TheFontIsOpenedOnTheFirstLetterDrawn) {
  ASSERT_EQ(TTF_WasInit(), 0) << "no other font open in this test";
  make(1600, 1000);
  const Kind* round = scene.kind("round", Picture{200, 120, 100, 60, {tile_layer()}});
  Runtime& plain = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {round, 800, 500, 1, 1, 0}});
  painter->prewarm(plain, box);
  draw(plain);
  EXPECT_EQ(TTF_WasInit(), 0);
  const Kind* letter = scene.kind("letter", Picture{120, 120, 60, 60, {letter_layer()}});
  Runtime& lettered = scene.open({{backdrop(), 0, 0, 1, 1, 1000}, {letter, 800, 500, 1, 1, 0}});
  painter->prewarm(lettered, box);
  EXPECT_EQ(TTF_WasInit(), 1);
  draw(lettered);
  EXPECT_GT(lowest_ink(740, 860), 500) << "the g's ink";
  painter.reset();
  EXPECT_EQ(TTF_WasInit(), 0) << "closed with the painter";
  EXPECT_TRUE(log.lines.empty());
}

// A font that is whole by its table directory but that FreeType refuses: letters are left out,
// said once, and the rest is drawn.
TEST_F(PainterTest, AFontThatCannotBeOpenedLeavesLettersOutWithOneLine) {
  std::ifstream in(std::filesystem::path(WG_SOURCE_ASSETS) / "fonts/Andika-Regular.ttf",
                   std::ios::binary);
  std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::fill(font.begin() + 12 + 16 * 18, font.end(), '\0');  // the tables, past the directory
  assets.write("fonts/Andika-Regular.ttf", font);
  make(1600, 1000);
  const Kind* letter = scene.kind("letter", Picture{120, 120, 60, 60, {letter_layer()}});
  Runtime& rt = scene.open(
      {{backdrop(), 0, 0, 1, 1, 1000}, {letter, 400, 500, 1, 1, 0}, {letter, 1200, 500, 2, 2, 0}});
  painter->prewarm(rt, box);
  draw(rt);
  draw(rt);
  EXPECT_EQ(lowest_ink(0, 1600), -1) << "no letter drawn";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("wordgarden: font " + files.name("fonts/Andika-Regular.ttf") +
                                   ": not a usable font: ",
                               0),
            0u)
      << log.lines[0];
  EXPECT_EQ(TTF_WasInit(), 0);
}

TEST(ScreenPainter, AMissingFontStopsWithTheFileNamed) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  try {
    const SdlFiles nowhere("/nonexistent-assets");
    test::LinesLog log;
    ScreenPainter painter(renderer.get(), nowhere, log);
    FAIL() << "no font, yet the painter opened";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "/nonexistent-assets/fonts/Andika-Regular.ttf: cannot read the font");
  }
}

TEST(ScreenPainter, ACutFontStopsWithTheFileNamed) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  test::TempAssets assets;
  const auto font = assets.dir() / "fonts/Andika-Regular.ttf";
  const auto size = std::filesystem::file_size(font);
  std::filesystem::resize_file(font, size / 2);
  try {
    const SdlFiles files(assets.dir());
    test::LinesLog log;
    ScreenPainter painter(renderer.get(), files, log);
    FAIL() << "a cut font, yet the painter opened";
  } catch (const std::runtime_error& e) {
    const std::string said = e.what();
    EXPECT_EQ(said.rfind(font.string() + ": not a usable font: cut short: its table ", 0), 0u)
        << said;
    EXPECT_NE(said.find(" of " + std::to_string(size / 2)), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace wg
