// The advert control against the stand-in service: the maps a real service could hand over,
// every answer of the stand-in, and the whole desktop flow on the real menus, with the
// stand-in's notifications handed to the runtime at the start of each frame's event phase.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/ad_control.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/standin/standin_ads_input.hpp"
#include "runtime/ad_notifications.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

// One screen holding one ad_control, on the recording platform.
class ControlStage : public testing::Test {
 protected:
  ControlStage() : trace(out), sound(trace), urls(trace), log(trace), ads(trace), random(1) {
    settings.banner_id = "b";
    settings.interstitial_id = "i";
    kinds.define("ad_control", "", [this](const std::vector<std::string>&) {
      return KindRegistry::Made{
          [this](const Kind& k) { return std::make_unique<ad_control>(k, settings); }, {}};
    });
    kinds.get("ad_control")->set_picture({});
    screens.add({"one", {{kinds.get("ad_control"), 0, 0, 1, 1, 0}}});
  }

  std::string start(bool android) {
    rt = std::make_unique<Runtime>(screens, kinds, Platform{sound, random, urls, ads, log, android},
                                   100, 100);
    rt->start();
    return take();
  }
  std::string take() {
    std::string s = out.str();
    out.str("");
    return s;
  }

  std::ostringstream out;
  Trace trace;
  RecordingSound sound;
  RecordingUrls urls;
  RecordingLog log;
  RecordingAds ads;
  SeededRandom random;
  Settings settings;
  KindRegistry kinds;
  ScreenList screens;
  std::unique_ptr<Runtime> rt;
};

TEST_F(ControlStage, SetsUpWithIdentifiersOnlyOnAndroid) {
  EXPECT_EQ(
      start(false),
      "0 ad init\n0 ad banner-setup -\n0 ad interstitial-setup -\n0 ad child-directed true\n");
  EXPECT_EQ(
      start(true),
      "0 ad init\n0 ad banner-setup b\n0 ad interstitial-setup i\n0 ad child-directed true\n");
}

TEST_F(ControlStage, MapsThatAreNotPlainTextAreStillLoggedOrIgnoredSafely) {
  start(false);
  const std::pair<nlohmann::json, std::string> cases[] = {
      {nlohmann::json::array({"type"}), ""},
      {nlohmann::json("initialised"), ""},
      {nlohmann::json{{"Type", "initialised"}}, ""},
      // Text that is not UTF-8 is logged with replacement characters, not thrown on.
      {nlohmann::json{{"type", "interstitial_dismissed"}, {"reason", "bad \xff byte"}},
       "0 log ads: {\"reason\":\"bad \xef\xbf\xbd byte\",\"type\":\"interstitial_dismissed\"}\n"
       "0 ad interstitial-load\n"},
  };
  for (const auto& [map, expected] : cases) {
    rt->notify(map);
    EXPECT_EQ(take(), expected) << map.dump(-1, ' ', true,
                                            nlohmann::json::error_handler_t::replace);
  }
}

TEST(AdControl, KnowsEveryNotificationTheStandinSends) {
  using R = ad_control::Reaction;
  const std::pair<std::string_view, R> table[] = {
      {ad_notice::initialised, R::load_interstitial},
      {ad_notice::banner_loaded, R::none},
      {ad_notice::banner_load_failed, R::none},
      {ad_notice::interstitial_loaded, R::none},
      {ad_notice::interstitial_load_failed, R::none},
      {ad_notice::interstitial_shown, R::none},
      {ad_notice::interstitial_show_failed, R::load_interstitial},
      {ad_notice::interstitial_dismissed, R::load_interstitial},
      {"interstitial_closed", R::none},
      {"", R::none},
  };
  for (const auto& [type, reaction] : table)
    EXPECT_EQ(ad_control::reaction(type), reaction) << type;
}

// The app's loop on the desktop, without a window: the stand-in steps before each frame and
// its due notifications are handed over right after the frame's timers.
class DesktopFlow : public testing::Test {
 protected:
  DesktopFlow()
      : trace(out),
        sound(trace),
        urls(trace),
        log(trace),
        ads(StandinAdTiming{}),
        input(StandinAdsLayout{test::source_assets().screen_data.width,
                               test::source_assets().screen_data.height}),
        random(1),
        listener(trace),
        rt(test::source_assets().screens(), test::source_assets().kinds,
           Platform{sound, random, urls, ads, log, false}, input.layout().width,
           input.layout().height, &listener) {}

  struct FrameNumbers : RuntimeListener {
    explicit FrameNumbers(Trace& t) : trace(t) {}
    Trace& trace;
    void on_frame_start(long f) override { trace.set_frame(f); }
    void on_open(const Screen& s) override { trace.line("open " + s.name); }
  };

  void frame(std::optional<Point> tap = std::nullopt) {
    ads.step();
    rt.begin_frame();
    for (const auto& map : ads.take_notifications()) rt.notify(map);
    if (tap) {
      for (bool down : {true, false}) {
        if (!input.pointer(ads, *tap, down, !down)) down ? rt.press(*tap) : rt.release(*tap);
      }
    }
    rt.end_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  Point centre_of(const std::string& kind) {
    for (const auto& c : rt.components()) {
      if (c->alive() && c->kind().name() == kind) return c->box().centre();
    }
    ADD_FAILURE() << "no " << kind;
    return {};
  }
  // Trace lines without sounds, leaving none.
  std::vector<std::string> take() {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) {
      if (l.find(" sound ") == std::string::npos) lines.push_back(l);
    }
    out.str("");
    return lines;
  }

  std::ostringstream out;
  Trace trace;
  RecordingSound sound;
  RecordingUrls urls;
  RecordingLog log;
  StandinAds ads;
  StandinAdsInput input;
  SeededRandom random;
  FrameNumbers listener;
  Runtime rt;
};

TEST_F(DesktopFlow, MenusShowTheBannerAndTheQuizMenuShowsTheLoadedInterstitial) {
  rt.start(test::source_assets().screens().find("rm_main_menu"));
  frames(40);
  EXPECT_EQ(take(), (std::vector<std::string>{"0 open rm_main_menu",
                                              "3 log ads: {\"type\":\"initialised\"}",
                                              "20 log ads: {\"type\":\"banner_loaded\"}",
                                              "33 log ads: {\"type\":\"interstitial_loaded\"}"}));
  EXPECT_TRUE(ads.banner_visible());
  EXPECT_TRUE(ads.child_directed());

  frame(centre_of("menu_button:rm_quiz_menu"));  // frame 41; the menu opens 4 frames later
  frames(5);
  EXPECT_TRUE(ads.interstitial_showing());
  EXPECT_TRUE(ads.banner_visible()) << "the banner stays below the interstitial";
  frame(centre_of("menu_button:rmquizeasy1"));  // under the interstitial: the menu never hears it
  frames(10);
  EXPECT_EQ(take(), (std::vector<std::string>{"45 open rm_quiz_menu",
                                              "46 log ads: {\"type\":\"interstitial_shown\"}",
                                              "48 log ads: {\"type\":\"initialised\"}"}));
  // The control asked for the next interstitial at 48; the close at 58 joins that request.

  frame(input.layout().close_button().centre());  // frame 58
  frames(31);
  EXPECT_FALSE(ads.interstitial_showing());
  EXPECT_EQ(take(), (std::vector<std::string>{"59 log ads: {\"type\":\"interstitial_dismissed\"}",
                                              "78 log ads: {\"type\":\"interstitial_loaded\"}"}));

  frame(centre_of("menu_button:rmquizeasy1"));  // frame 90
  frames(25);
  EXPECT_FALSE(ads.banner_visible()) << "quiz screens hide the banner";
  EXPECT_EQ(take(), (std::vector<std::string>{"94 open rmquizeasy1",
                                              "97 log ads: {\"type\":\"initialised\"}"}));
}

}  // namespace
}  // namespace wg
