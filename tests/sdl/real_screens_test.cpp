// Real screens of the committed assets, played to a moment by a script and drawn by the app's own
// painter (and the stand-in adverts' overlay) on a software renderer, at a tablet's and a
// phone's window shape, compared with reference pictures in tests/sdl/references/. A wrong
// colour, layer, position or scale changes far more pixels than the tolerance allows.
//
// The references are made by running this test with WG_UPDATE_REFERENCES=1 set
// (scripts/update-drawing-references.sh); look at every one before committing it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_data.hpp"
#include "lines_log.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/headless/script.hpp"
#include "platform/headless/script_player.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/screen_painter.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/standin_ads_view.hpp"
#include "platform/standin/standin_ads.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace wg {
namespace {

namespace fs = std::filesystem;

const fs::path references = fs::path(WG_SOURCE_ASSETS).parent_path() / "tests/sdl/references";

// What the stand-in adverts show above the screen.
enum class Advert { none, banner, interstitial };

struct Moment {
  const char* name;    // the reference's name
  const char* start;   // the screen opened at frame 0
  const char* script;  // scenario lines; the picture is taken after the last frame
  long frames;
  Advert advert;
};

const Moment moments[] = {
    {"main_menu", "rm_main_menu", "", 30, Advert::banner},
    // Every tile and the speaker grown (13 members at 0.9 take 780 frames).
    {"learn_revealed", "rm_wild_hippopotamus", "", 800, Advert::none},
    // The first p piece held by a pointer beside the slots.
    {"quiz_hard_held", "rmquizhard1", "10 press @quiz_piece:hard:p\n11 move 1250,580\n", 12,
     Advert::none},
    {"test_interstitial", "rm_learn_menu", "", 10, Advert::interstitial},
};

struct WindowShape {
  const char* name;
  int w, h;
};

void PrintTo(const Moment& m, std::ostream* os) {
  *os << m.name;
}
void PrintTo(const WindowShape& s, std::ostream* os) {
  *os << s.name << ' ' << s.w << 'x' << s.h;
}

// A 16:10 tablet, whose window the design space fills, and a 20:9 phone, with bars beside it.
const WindowShape shapes[] = {{"tablet", 800, 500}, {"phone", 1040, 468}};

// A pixel differs when a channel is off by more than this; a picture may have this share of
// differing pixels (anti-aliasing that another SDL or rasteriser build rounds otherwise).
constexpr int channel_tolerance = 24;
constexpr double differing_share = 0.0005;

SurfacePtr argb(SDL_Surface* s) {
  SurfacePtr out(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
  if (s) SDL_FreeSurface(s);
  return out;
}

std::uint32_t at(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                y * s->pitch)[x];
}

void set(SDL_Surface* s, int x, int y, std::uint32_t v) {
  reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] = v;
}

// The stand-in service, timed as in the app, brought to showing `advert`.
void bring_up(StandinAds& ads, Advert advert) {
  ads.init();
  if (advert == Advert::banner) ads.banner_create(0, 1);
  if (advert == Advert::interstitial) ads.interstitial_load();
  for (int i = 0; i < 40; ++i) {
    ads.step();
    ads.take_notifications();
  }
  if (advert == Advert::interstitial) {
    ads.interstitial_show();
    for (int i = 0; i < 3; ++i) ads.step();
  }
}

class RealScreens : public testing::TestWithParam<std::tuple<Moment, WindowShape>> {};

TEST_P(RealScreens, LookAsTheirReference) {
  const auto& [moment, shape] = GetParam();
  const SdlFiles files(WG_SOURCE_ASSETS);
  const auto data = AppData::load(files);

  std::ostringstream out;
  Trace trace(out);
  RecordingSound sound(trace);
  RecordingUrls urls(trace);
  RecordingLog log(trace);
  RecordingAds recording(trace);
  SeededRandom random(1);
  Runtime rt(data->screens(), data->kinds, Platform{sound, random, urls, recording, log, false},
             data->screen_data.width, data->screen_data.height);
  std::istringstream script(moment.script);
  const auto events = parse_script(script);
  play_script(rt, recording, events, moment.frames, data->screens().find(moment.start), {});

  StandinAds ads(StandinAdTiming{});
  bring_up(ads, moment.advert);
  ASSERT_EQ(ads.banner_visible(), moment.advert == Advert::banner);
  ASSERT_EQ(ads.interstitial_showing(), moment.advert == Advert::interstitial);

  SurfacePtr drawn(
      SDL_CreateRGBSurfaceWithFormat(0, shape.w, shape.h, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(drawn);
  {
    RendererPtr renderer(SDL_CreateSoftwareRenderer(drawn.get()));
    ASSERT_TRUE(renderer);
    test::LinesLog painter_log;
    ScreenPainter painter(renderer.get(), files, painter_log);
    const Letterbox box =
        fit_letterbox(data->screen_data.width, data->screen_data.height, shape.w, shape.h);
    painter.draw(rt, box);
    StandinAdsView view(ads, data->screen_data.width, data->screen_data.height);
    view.draw(renderer.get(), box.map);
    SDL_RenderFlush(renderer.get());
    EXPECT_TRUE(painter_log.lines.empty()) << painter_log.text();
  }

  const std::string name = std::string(moment.name) + "_" + shape.name + ".png";
  const fs::path reference = references / name;
  if (std::getenv("WG_UPDATE_REFERENCES")) {
    fs::create_directories(references);
    ASSERT_EQ(IMG_SavePNG(drawn.get(), reference.string().c_str()), 0) << IMG_GetError();
    std::cout << "wrote " << reference.string() << '\n';
    return;
  }
  SurfacePtr want = argb(IMG_Load(reference.string().c_str()));
  ASSERT_TRUE(want) << reference << " cannot be read (" << IMG_GetError()
                    << "); make it with scripts/update-drawing-references.sh";
  ASSERT_EQ(want->w, shape.w) << reference;
  ASSERT_EQ(want->h, shape.h) << reference;

  // Differing pixels are marked in a picture beside the drawn one, for looking at.
  SurfacePtr marks(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  long differing = 0;
  for (int y = 0; y < shape.h; ++y) {
    for (int x = 0; x < shape.w; ++x) {
      const std::uint32_t a = at(drawn.get(), x, y), b = at(want.get(), x, y);
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                         static_cast<int>((b >> shift) & 0xff)));
      }
      if (worst > channel_tolerance) {
        ++differing;
        set(marks.get(), x, y, 0xffff00ffu);
      }
    }
  }
  const long allowed = static_cast<long>(differing_share * shape.w * shape.h);
  if (differing > allowed) {
    const fs::path dir = fs::temp_directory_path() / "wordgarden-drawing";
    fs::create_directories(dir);
    IMG_SavePNG(drawn.get(), (dir / name).string().c_str());
    IMG_SavePNG(marks.get(), (dir / ("marked_" + name)).string().c_str());
    ADD_FAILURE() << name << ": " << differing << " pixels differ from the reference (at most "
                  << allowed << "); see " << (dir / name).string() << " and the marked copy";
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, RealScreens,
                         testing::Combine(testing::ValuesIn(moments), testing::ValuesIn(shapes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace wg
