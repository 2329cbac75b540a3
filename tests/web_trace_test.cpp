// The page's test hook, which runs without a browser: the lines for screen opens and sounds,
// each call passed on to what the trace wraps, and a component's box in CSS pixels through the
// front end's letterbox.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/web/page_box.hpp"
#include "platform/web/trace_listener.hpp"
#include "platform/web/traced_sound.hpp"
#include "runtime/seeded_random.hpp"

namespace wg {
namespace {

class Plain : public Component {
 public:
  using Component::Component;
};

// A listener that notes every call, standing for the front end behind the trace.
class NotingListener : public RuntimeListener {
 public:
  void on_frame_start(long frame) override { calls.push_back("frame " + std::to_string(frame)); }
  void on_open(const Screen& s) override { calls.push_back("open " + s.name); }
  void on_handlers_done() override { calls.push_back("done"); }
  void on_end() override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

class NotingSound : public SoundPlayer {
 public:
  void play(std::string_view name, int priority) override {
    calls.push_back(std::string(name) + ' ' + std::to_string(priority));
  }
  void stop_all() override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

// Two screens: "first" with a tile (extended by "word_tile:cat") and a button, "second" empty.
class WebTrace : public testing::Test {
 protected:
  WebTrace() : trace(recorded), sound(trace), urls(trace), log(trace), ads(trace), random(1) {
    auto plain = [](const std::vector<std::string>&) {
      return KindRegistry::Made{[](const Kind& k) { return std::make_unique<Plain>(k); }, {}};
    };
    kinds.define("tile", "", plain);
    kinds.define("word_tile", "tile", plain);
    kinds.define("button", "", plain);
    // 200 x 100 with its origin in the middle.
    for (const char* n : {"tile", "word_tile:cat", "button"})
      kinds.get(n)->set_picture(Picture{200, 100, 100, 50, {}});
    screens.add({"first",
                 {{kinds.get("button"), 800, 500, 1, 1, 0},
                  {kinds.get("word_tile:cat"), 300, 200, 2, 1, 0},
                  {kinds.get("tile"), 1200, 700, 1, 1, 0}}});
    screens.add({"second", {}});
  }

  std::unique_ptr<Runtime> runtime(RuntimeListener* listener, SoundPlayer& played) {
    return std::make_unique<Runtime>(
        screens, kinds, Platform{played, random, urls, ads, log, false}, 1600, 1000, listener);
  }

  std::ostringstream recorded;
  Trace trace;
  RecordingSound sound;
  RecordingUrls urls;
  RecordingLog log;
  RecordingAds ads;
  SeededRandom random;
  KindRegistry kinds;
  ScreenList screens;
};

TEST_F(WebTrace, WritesEveryScreenOpenAndPassesEveryCallOn) {
  NotingListener front;
  std::ostringstream out;
  TraceListener tap(front, out);
  auto rt = runtime(&tap, sound);
  rt->start();
  rt->run_frame();
  rt->change_screen(*screens.find("second"));
  rt->run_frame();
  rt->change_screen(*screens.find("second"));  // the same screen again is a new open
  rt->run_frame();
  EXPECT_EQ(out.str(), "wg open first\nwg open second\nwg open second\n");

  NotingListener direct;
  auto plain = runtime(&direct, sound);
  plain->start();
  plain->run_frame();
  plain->change_screen(*screens.find("second"));
  plain->run_frame();
  plain->change_screen(*screens.find("second"));
  plain->run_frame();
  EXPECT_EQ(front.calls, direct.calls) << "the front end hears what it would without the trace";
}

TEST(TracedSound, WritesEachSoundAndPlaysIt) {
  NotingSound player;
  std::ostringstream out;
  TracedSound traced(player, out);
  traced.play("snd_cat", 0);
  traced.play("snd_alphabet_c", 1);
  traced.stop_all();
  EXPECT_EQ(out.str(), "wg sound snd_cat 0\nwg sound snd_alphabet_c 1\n");
  EXPECT_EQ(player.calls, (std::vector<std::string>{"snd_cat 0", "snd_alphabet_c 1", "stop"}));
}

TEST_F(WebTrace, BoxOfTheFirstLiveComponentOfAKindInCssPixels) {
  auto rt = runtime(nullptr, sound);
  rt->start();
  struct Case {
    const char* what;
    const char* kind;
    DesignToPixels map;
    double pixels_per_css;
    std::optional<CssBox> expected;
  };
  const DesignToPixels same{1, 0, 0};
  // A 2000 x 1000 drawable: 1600 x 1000 at scale 1 with bars of 200 either side.
  const DesignToPixels barred{1, 200, 0};
  // Half size, bars of 100 above and below, and a device of 2 pixels per CSS pixel.
  const DesignToPixels halved{0.5, 0, 100};
  const std::vector<Case> cases = {
      {"its own name", "button", same, 1, CssBox{700, 450, 200, 100}},
      {"scaled across", "word_tile:cat", same, 1, CssBox{100, 150, 400, 100}},
      {"by its family, without parameters", "word_tile", same, 1, CssBox{100, 150, 400, 100}},
      {"a kind it extends: the first in component order", "tile", same, 1,
       CssBox{100, 150, 400, 100}},
      {"the bars move it", "button", barred, 1, CssBox{900, 450, 200, 100}},
      {"scale, offset and device pixels", "button", halved, 2, CssBox{175, 162.5, 50, 25}},
      {"none of that kind", "letter_tile", same, 1, std::nullopt},
      {"no partial names", "butt", same, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = page_box(*rt, c.kind, c.map, c.pixels_per_css);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (!got) continue;
    EXPECT_DOUBLE_EQ(got->x, c.expected->x) << c.what;
    EXPECT_DOUBLE_EQ(got->y, c.expected->y) << c.what;
    EXPECT_DOUBLE_EQ(got->w, c.expected->w) << c.what;
    EXPECT_DOUBLE_EQ(got->h, c.expected->h) << c.what;
  }

  // A destroyed component is passed over at once; the next of the kind is found.
  rt->begin_frame();
  rt->destroy(*rt->find_nth(*kinds.get("word_tile:cat"), 0));
  const auto after = page_box(*rt, "tile", same, 1);
  ASSERT_TRUE(after.has_value());
  EXPECT_DOUBLE_EQ(after->x, 1100);
  rt->end_frame();
  rt->change_screen(*screens.find("second"));
  rt->run_frame();
  EXPECT_FALSE(page_box(*rt, "button", same, 1).has_value()) << "not on the open screen";
}

}  // namespace
}  // namespace wg
