// The first screen's rasters made ahead of the painter, on a thread of their own: the painter
// takes each for its own key instead of making it again, the frame drawn is the same to the
// byte, rasters for another window size are dropped unused, and where nothing is handed over
// (the thread never told, a picture that cannot be made) the painter makes them as it would.
#include "platform/sdl/rasters_ahead.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "../recorded_platform.hpp"
#include "app/app_data.hpp"
#include "lines_log.hpp"
#include "platform/sdl/screen_painter.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "runtime/runtime.hpp"
#include "scene_fixture.hpp"
#include "temp_assets.hpp"

namespace wg {
namespace {

// A frame of a runtime's open screen as the app's first one is drawn: prewarmed, then drawn
// whole, on a software renderer over a surface of its own.
struct Frame {
  SurfacePtr pixels;
  std::size_t rasterised = 0, taken = 0, dropped = 0;
  std::string said;
};

Frame first_frame(const Runtime& rt, const SdlFiles& files, int w, int h, double design_w,
                  double design_h, std::optional<HandedRasters> handed) {
  Frame f;
  f.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(f.pixels.get()));
  test::LinesLog log;
  {
    ScreenPainter painter(renderer.get(), files, log);
    const Letterbox box = fit_letterbox(design_w, design_h, w, h);
    if (handed) painter.take(std::move(*handed));
    painter.prewarm(rt, box);
    painter.draw(rt, box);
    SDL_RenderFlush(renderer.get());
    f.rasterised = painter.rasterised();
    f.taken = painter.taken();
    f.dropped = painter.dropped();
  }
  f.said = log.text();
  return f;
}

// Every part the threads made, as the front end takes them.
HandedRasters taken(RastersAhead& ahead) {
  HandedRasters all;
  while (std::optional<HandedRasters> part = ahead.take()) {
    all.shapes.merge(part->shapes);
    all.images.merge(part->images);
  }
  return all;
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                    static_cast<const char*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  }
  return true;
}

// The app's own data, loaded once, and a runtime over it started on a named screen.
class RealFirstScreens : public testing::Test {
 protected:
  static void SetUpTestSuite() { data = AppData::load(files).release(); }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }

  Runtime& open(const std::string& screen) {
    rt = std::make_unique<Runtime>(data->screens(), data->kinds, recorded.platform(),
                                   data->screen_data.width, data->screen_data.height);
    rt->start(data->screens().find(screen));
    return *rt;
  }
  const Screen& screen(const std::string& name) const {
    return data->screens().at(*data->screens().find(name));
  }
  Letterbox box(int w, int h) const {
    return fit_letterbox(data->screen_data.width, data->screen_data.height, w, h);
  }
  Frame frame(const Runtime& r, int w, int h, std::optional<HandedRasters> handed) const {
    return first_frame(r, files, w, h, data->screen_data.width, data->screen_data.height,
                       std::move(handed));
  }

  static inline const SdlFiles files{WG_SOURCE_ASSETS};
  static inline AppData* data = nullptr;
  test::RecordedPlatform recorded;
  std::unique_ptr<Runtime> rt;
};

TEST_F(RealFirstScreens, HandedRastersAreTakenInPlaceOfMakingThemAndDrawTheSameBytes) {
  struct Case {
    const char* screen;
    int w, h;
  };
  // The app's window on a full HD display, a large and a small one, bars beside and above.
  const Case cases[] = {{"rm_intro", 1382, 864},     {"rm_intro", 2560, 1600},
                        {"rm_intro", 1000, 500},     {"rm_intro", 640, 800},
                        {"rm_main_menu", 1382, 864}, {"rm_main_menu", 2560, 1600},
                        {"rm_main_menu", 1000, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    RastersAhead ahead(files);
    ASSERT_TRUE(ahead.started());
    ahead.tell_screen(screen(c.screen));
    ahead.tell_letterbox(box(c.w, c.h));
    HandedRasters handed = taken(ahead);
    const std::size_t count = handed.size();
    EXPECT_GE(count, 2u) << "the backdrop's shapes at least";

    const Runtime& r = open(c.screen);
    const Frame plain = frame(r, c.w, c.h, std::nullopt);
    const Frame taking = frame(r, c.w, c.h, std::move(handed));
    EXPECT_EQ(taking.taken, count) << "every raster handed over is used";
    EXPECT_EQ(taking.dropped, 0u);
    EXPECT_EQ(taking.rasterised, plain.rasterised) << "none is made twice, none left out";
    EXPECT_TRUE(same_pixels(plain.pixels.get(), taking.pixels.get()));
    EXPECT_EQ(taking.said, plain.said);
  }
}

TEST_F(RealFirstScreens, RastersForAnotherWindowSizeAreDroppedAndTheFrameIsTheSame) {
  HandedRasters handed = ScreenPainter::rasterise_ahead({}, box(1382, 864), files);
  EXPECT_EQ(handed.size(), 0u) << "nothing shown, nothing made";

  RastersAhead ahead(files);
  ahead.tell_screen(screen("rm_intro"));
  ahead.tell_letterbox(box(1382, 864));  // the window then opens at another size
  handed = taken(ahead);
  const std::size_t count = handed.size();
  ASSERT_GT(count, 0u);
  const Runtime& r = open("rm_intro");
  const Frame plain = frame(r, 1200, 800, std::nullopt);
  const Frame taking = frame(r, 1200, 800, std::move(handed));
  EXPECT_EQ(taking.taken, 0u);
  EXPECT_EQ(taking.dropped, count);
  EXPECT_EQ(taking.rasterised, plain.rasterised);
  EXPECT_TRUE(same_pixels(plain.pixels.get(), taking.pixels.get()));
}

TEST_F(RealFirstScreens, NothingIsHandedOverWhenEitherIsNeverTold) {
  struct Case {
    const char* name;
    bool screen, letterbox;
  };
  for (const Case c : {Case{"neither", false, false}, Case{"only the screen", true, false},
                       Case{"only the letterbox", false, true}}) {
    SCOPED_TRACE(c.name);
    RastersAhead ahead(files);
    if (c.screen) ahead.tell_screen(screen("rm_intro"));
    if (c.letterbox) ahead.tell_letterbox(box(1382, 864));
    ahead.finish();  // the load failed, or the window never opened
    EXPECT_EQ(taken(ahead).size(), 0u);
    ahead.tell_screen(screen("rm_intro"));  // too late: does nothing
    EXPECT_EQ(taken(ahead).size(), 0u);
  }
  {
    RastersAhead ahead(files);
    ahead.tell_screen(screen("rm_intro"));
    EXPECT_EQ(taken(ahead).size(), 0u) << "a window of no size known beforehand is not waited for";
  }
  {
    RastersAhead ahead(files);
    ahead.tell_letterbox(box(1382, 864));
    ahead.tell_no_screen();  // the load failed before the first screen
    EXPECT_EQ(taken(ahead).size(), 0u);
  }
  RastersAhead ahead(files);
  ahead.tell_letterbox(box(1382, 864));
  ahead.tell_screen(screen("rm_intro"));
  EXPECT_GT(taken(ahead).size(), 0u);
  EXPECT_FALSE(ahead.take()) << "taken once";
}

TEST(RastersAhead, APictureThatCannotBeMadeIsLeftToThePainterWhichSaysIt) {
  test::TempAssets assets;
  assets.write("pictures/broken.svg", "<svg this is not");
  const SdlFiles files(assets.dir());
  test::SceneFixture scene;
  Layer broken;
  broken.type = Layer::Type::image;
  broken.image = "pictures/broken.svg";
  broken.w = broken.h = 400;
  Layer hill;
  hill.type = Layer::Type::ellipse;
  hill.w = 1800;
  hill.h = 500;
  hill.y = 700;
  hill.x = -100;
  hill.fill = 0x44aa44ffu;
  const Kind* backdrop = scene.kind("backdrop", Picture{1600, 1000, 0, 0, {hill}});
  const Kind* picture = scene.kind("broken", Picture{400, 400, 200, 200, {broken}});
  Screen shown{"first", {{backdrop, 0, 0, 1, 1, 1000}, {picture, 800, 460, 1, 1, 0}}};
  Runtime& rt = scene.open(shown.placements);

  RastersAhead ahead(files);
  ahead.tell_screen(shown);
  ahead.tell_letterbox(fit_letterbox(1600, 1000, 800, 500));
  HandedRasters handed = taken(ahead);
  EXPECT_EQ(handed.shapes.size(), 1u);
  EXPECT_EQ(handed.images.size(), 0u);

  const Frame plain = first_frame(rt, files, 800, 500, 1600, 1000, std::nullopt);
  const Frame taking = first_frame(rt, files, 800, 500, 1600, 1000, std::move(handed));
  EXPECT_EQ(taking.taken, 1u);
  EXPECT_TRUE(same_pixels(plain.pixels.get(), taking.pixels.get()));
  EXPECT_NE(taking.said.find("broken.svg"), std::string::npos) << taking.said;
  EXPECT_EQ(taking.said, plain.said) << "said once, by the painter";
}

}  // namespace
}  // namespace wg
