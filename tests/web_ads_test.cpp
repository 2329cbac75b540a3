// The browser's advertising service: every call answered as by a device with no advert to give,
// one logic frame later; and the app's advert flow on the real quiz menu with it inside the
// pacing, which must settle instead of asking again and again.
#include "platform/web/web_ads.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/interstitial_pacing.hpp"
#include "paced_quiz_menu.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

using Call = std::function<void(AdService&)>;

// Frames as the front end runs them: step, then the pointer handlers (`in_handlers`, in frame 1
// only), then the take. Returns "FRAME TYPE" per notification delivered in frames 1..3.
std::vector<std::string> answers(WebAds& ads, const Call& in_handlers) {
  std::vector<std::string> got;
  for (int frame = 1; frame <= 3; ++frame) {
    ads.step();
    if (frame == 1) in_handlers(ads);
    for (const auto& map : ads.take_notifications()) {
      got.push_back(std::to_string(frame) + ' ' + map.at("type").get<std::string>());
      if (map.at("type") != "initialised") {
        EXPECT_TRUE(map.contains("reason")) << map.dump();
      }
    }
  }
  return got;
}

TEST(WebAds, AnswersEveryCallAsADeviceWithoutFillInTheNextFrame) {
  struct Case {
    const char* what;
    Call call;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"init", [](AdService& a) { a.init(); }, {"2 initialised"}},
      {"a banner", [](AdService& a) { a.banner_create(0, 1); }, {"2 banner_load_failed"}},
      {"a banner at the top",
       [](AdService& a) { a.banner_create(3, 0); },
       {"2 banner_load_failed"}},
      {"an interstitial load",
       [](AdService& a) { a.interstitial_load(); },
       {"2 interstitial_load_failed"}},
      {"a show", [](AdService& a) { a.interstitial_show(); }, {"2 interstitial_show_failed"}},
      {"every load is answered, none joins another",
       [](AdService& a) {
         a.interstitial_load();
         a.interstitial_load();
         a.banner_create(0, 1);
         a.banner_create(0, 1);
       },
       {"2 interstitial_load_failed", "2 interstitial_load_failed", "2 banner_load_failed",
        "2 banner_load_failed"}},
      {"in the order called",
       [](AdService& a) {
         a.init();
         a.banner_create(0, 1);
         a.interstitial_load();
         a.interstitial_show();
       },
       {"2 initialised", "2 banner_load_failed", "2 interstitial_load_failed",
        "2 interstitial_show_failed"}},
      {"set-up, child-directed and hiding answer nothing",
       [](AdService& a) {
         a.banner_setup("unit-1");
         a.interstitial_setup(std::nullopt);
         a.set_child_directed(true);
         a.banner_hide();
       },
       {}},
  };
  for (const Case& c : cases) {
    WebAds ads;
    EXPECT_EQ(answers(ads, c.call), c.expected) << c.what;
    EXPECT_FALSE(ads.interstitial_loaded()) << c.what;
  }
}

TEST(WebAds, NothingIsEverLoadedWhateverWasAskedFor) {
  WebAds ads;
  ads.init();
  for (int frame = 0; frame < 5; ++frame) {
    ads.interstitial_load();
    ads.step();
    ads.take_notifications();
    EXPECT_FALSE(ads.interstitial_loaded()) << "frame " << frame;
  }
}

// The page's composition on the real quiz menu: WebAds inside the pacing.
class WebAdsFlow : public testing::Test, public test::PacedQuizMenu<WebAds> {};

TEST_F(WebAdsFlow, TheQuizMenuHearsEachFailureOnceAndThenAsksNoMore) {
  // The menu's set-up, its banner, and its interstitial asked for twice (by the menu's advert
  // control and by the trigger): each answered once, nothing loaded.
  const std::vector<std::string> opened = {
      R"({"type":"initialised"})",
      R"({"reason":"no adverts in the browser","type":"banner_load_failed"})",
      R"({"reason":"no adverts in the browser","type":"interstitial_load_failed"})",
      R"({"reason":"no adverts in the browser","type":"interstitial_load_failed"})"};
  rt.start(test::source_assets().screens().find("rm_quiz_menu"));
  frames(60);
  EXPECT_EQ(take(), opened) << "at launch";
  frames(600);
  EXPECT_EQ(take(), std::vector<std::string>{}) << "at rest the menu asks nothing more";

  // Past the quiet time the trigger would show one if one were loaded: it asks for a load.
  clock.t += std::chrono::minutes(4);
  reopen();
  frames(60);
  EXPECT_EQ(take(), opened) << "opened again after the quiet time";
  frames(600);
  EXPECT_EQ(take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace wg
