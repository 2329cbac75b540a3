// The desktop advertising stand-in: frames until each answer, what it draws, its failure
// switches, the pointer while its adverts are up, and its timing switched off for the runner.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/standin/standin_ads.hpp"
#include "platform/standin/standin_ads_input.hpp"

namespace wg {
namespace {

using Calls = std::function<void(StandinAds&)>;

// Runs `frames` frames, each one step and one take, as the front end does; `at` runs the given
// calls in the frame of that number (0 before the first step). Returns "FRAME TYPE" per
// delivered notification.
std::vector<std::string> run(StandinAds& ads, long frames,
                             const std::vector<std::pair<long, Calls>>& at) {
  std::vector<std::string> got;
  auto calls_for = [&](long f) {
    for (const auto& [frame, calls] : at) {
      if (frame == f) calls(ads);
    }
  };
  calls_for(0);
  for (long f = 1; f <= frames; ++f) {
    ads.step();
    for (const auto& map : ads.take_notifications())
      got.push_back(std::to_string(f) + ' ' + map["type"].get<std::string>());
    calls_for(f);
  }
  return got;
}

struct TimingCase {
  const char* what;
  StandinAdFailures failures;
  std::vector<std::pair<long, Calls>> calls;
  std::vector<std::string> expected;
};

TEST(StandinAds, AnswersEachCallTheConfiguredFramesLater) {
  const StandinAdFailures none{}, loads{false, true, false}, shows{false, false, true},
      banners{true, false, false};
  auto init = [](StandinAds& a) { a.init(); };
  auto load = [](StandinAds& a) { a.interstitial_load(); };
  auto show = [](StandinAds& a) { a.interstitial_show(); };
  auto close = [](StandinAds& a) { a.close_interstitial(); };
  auto banner = [](StandinAds& a) { a.banner_create(0, 1); };
  auto hide = [](StandinAds& a) { a.banner_hide(); };
  const std::vector<TimingCase> cases = {
      {"init", none, {{0, init}}, {"3 initialised"}},
      {"init again", none, {{0, init}, {10, init}}, {"3 initialised", "13 initialised"}},
      {"load", none, {{0, load}}, {"30 interstitial_loaded"}},
      {"a load while loading or loaded asks nothing more",
       none,
       {{0, load}, {5, load}, {40, load}},
       {"30 interstitial_loaded"}},
      {"failing loads", loads, {{0, load}}, {"30 interstitial_load_failed"}},
      {"a load after a failed one",
       loads,
       {{0, load}, {30, load}},
       {"30 interstitial_load_failed", "60 interstitial_load_failed"}},
      {"show when loaded, then close",
       none,
       {{0, load}, {30, show}, {50, close}},
       {"30 interstitial_loaded", "31 interstitial_shown", "51 interstitial_dismissed"}},
      {"show with none loaded", none, {{0, show}}, {"1 interstitial_show_failed"}},
      {"show while loading",
       none,
       {{0, load}, {10, show}},
       {"11 interstitial_show_failed", "30 interstitial_loaded"}},
      {"failing shows",
       shows,
       {{0, load}, {30, show}},
       {"30 interstitial_loaded", "31 interstitial_show_failed"}},
      {"a failed show spends the interstitial",
       shows,
       {{0, load}, {30, show}, {40, show}},
       {"30 interstitial_loaded", "31 interstitial_show_failed", "41 interstitial_show_failed"}},
      {"a second show while one is up",
       none,
       {{0, load}, {30, show}, {35, show}},
       {"30 interstitial_loaded", "31 interstitial_shown", "36 interstitial_show_failed"}},
      {"the next load while one is up",
       none,
       {{0, load}, {30, show}, {31, load}},
       {"30 interstitial_loaded", "31 interstitial_shown", "61 interstitial_loaded"}},
      {"a close with nothing shown", none, {{0, close}}, {}},
      {"banner", none, {{0, banner}}, {"20 banner_loaded"}},
      {"a banner that is up is not loaded again",
       none,
       {{0, banner}, {25, banner}},
       {"20 banner_loaded"}},
      {"a banner request while one loads joins it",
       none,
       {{0, banner}, {10, banner}},
       {"20 banner_loaded"}},
      {"hidden while loading, still answered",
       none,
       {{0, banner}, {5, hide}},
       {"20 banner_loaded"}},
      {"failing banners",
       banners,
       {{0, banner}, {20, banner}},
       {"20 banner_load_failed", "40 banner_load_failed"}},
      {"answers falling due together keep the order of the calls",
       none,
       {{0, load}, {27, init}},
       {"30 interstitial_loaded", "30 initialised"}},
  };
  for (const auto& c : cases) {
    StandinAds ads(StandinAdTiming{}, c.failures);
    EXPECT_EQ(run(ads, 80, c.calls), c.expected) << c.what;
  }
}

TEST(StandinAds, InterstitialIsLoadedFromTheFrameItsAnswerFallsDue) {
  StandinAds ads(StandinAdTiming{});
  ads.interstitial_load();
  for (long f = 1; f <= 30; ++f) {
    ads.step();
    EXPECT_EQ(ads.interstitial_loaded(), f == 30) << "frame " << f;
  }
  ads.interstitial_show();
  EXPECT_TRUE(ads.interstitial_showing());
  EXPECT_FALSE(ads.interstitial_loaded());
  ads.close_interstitial();
  EXPECT_FALSE(ads.interstitial_showing());
}

TEST(StandinAds, BannerShowsWhenLoadedAndHidesAtOnce) {
  StandinAds ads(StandinAdTiming{});
  ads.banner_create(0, 1);
  for (long f = 1; f <= 20; ++f) {
    ads.step();
    EXPECT_EQ(ads.banner_visible(), f == 20) << "frame " << f;
  }
  EXPECT_TRUE(ads.banner_at_bottom());
  ads.banner_hide();
  EXPECT_FALSE(ads.banner_visible());

  // A hide while the banner loads keeps it away; a request after the hide brings it back.
  ads.banner_create(0, 0);
  EXPECT_FALSE(ads.banner_at_bottom());
  ads.step();
  ads.banner_hide();
  for (int f = 0; f < 30; ++f) ads.step();
  EXPECT_FALSE(ads.banner_visible());
  ads.banner_create(0, 1);
  ads.step();
  ads.banner_hide();
  ads.banner_create(0, 1);
  for (int f = 0; f < 19; ++f) ads.step();
  EXPECT_TRUE(ads.banner_visible());
}

TEST(StandinAds, FailuresCarryAReasonAndCanBeSwitchedWhileRunning) {
  StandinAds ads(StandinAdTiming{});
  ads.set_failures({true, true, true});
  ads.interstitial_load();
  ads.banner_create(0, 1);
  for (int f = 0; f < 30; ++f) ads.step();
  const auto maps = ads.take_notifications();
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0]["type"], "banner_load_failed");
  EXPECT_EQ(maps[1]["type"], "interstitial_load_failed");
  EXPECT_TRUE(maps[1].contains("reason"));
  EXPECT_FALSE(ads.banner_visible());
  ads.set_failures({});
  ads.interstitial_load();
  for (int f = 0; f < 30; ++f) ads.step();
  EXPECT_TRUE(ads.interstitial_loaded());
}

TEST(StandinAds, ChangesOfWhatIsDrawnAreCounted) {
  StandinAds ads(StandinAdTiming{});
  auto v = ads.version();
  auto changed = [&] {
    const bool c = ads.version() != v;
    v = ads.version();
    return c;
  };
  ads.init();
  ads.interstitial_load();
  for (int f = 0; f < 30; ++f) ads.step();
  EXPECT_FALSE(changed()) << "nothing is drawn for a loaded interstitial";
  ads.interstitial_show();
  EXPECT_TRUE(changed());
  ads.close_interstitial();
  EXPECT_TRUE(changed());
  ads.banner_create(0, 1);
  for (int f = 0; f < 20; ++f) ads.step();
  EXPECT_TRUE(changed());
  ads.banner_hide();
  EXPECT_TRUE(changed());
  ads.banner_hide();
  EXPECT_FALSE(changed());
}

TEST(StandinAds, RejectsAnAnswerWithinTheSameFrame) {
  for (auto field : {&StandinAdTiming::init, &StandinAdTiming::banner, &StandinAdTiming::load,
                     &StandinAdTiming::show, &StandinAdTiming::dismiss}) {
    StandinAdTiming t;
    t.*field = 0;
    EXPECT_THROW(StandinAds ads(t), std::invalid_argument);
  }
}

TEST(StandinAds, FailureSwitchesParseFromTheEnvironmentText) {
  const std::pair<const char*, StandinAdFailures> good[] = {
      {"", {}},
      {"load", {false, true, false}},
      {"banner,show", {true, false, true}},
      {" show , load ", {false, true, true}},
      {"all", {true, true, true}},
      {"load,,load", {false, true, false}},
  };
  for (const auto& [text, expected] : good)
    EXPECT_EQ(StandinAdFailures::parse(text), expected) << text;
  for (const char* bad : {"loads", "LOAD", "load;show", "none"}) {
    try {
      StandinAdFailures::parse(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(StandinAds::fail_variable), std::string::npos) << what;
      EXPECT_NE(what.find("banner, load, show, all"), std::string::npos) << what;
    }
  }
}

// With timing off (the scenario runner), every call is recorded in the words of the trace and
// nothing is ever delivered; the loaded answer is the scripted one.
TEST(StandinAds, WithTimingOffRecordsCallsAndDeliversNothing) {
  std::vector<std::string> calls;
  StandinAds ads(std::nullopt, {}, [&](const std::string& c) { calls.push_back(c); });
  ads.init();
  ads.banner_setup(std::nullopt);
  ads.interstitial_setup(std::string("unit-2"));
  ads.set_child_directed(true);
  ads.interstitial_load();
  ads.banner_create(0, 1);
  ads.banner_hide();
  EXPECT_FALSE(ads.interstitial_loaded());
  ads.set_loaded(true);
  EXPECT_TRUE(ads.interstitial_loaded());
  ads.interstitial_show();
  ads.close_interstitial();
  for (int f = 0; f < 100; ++f) {
    ads.step();
    EXPECT_TRUE(ads.take_notifications().empty());
  }
  EXPECT_FALSE(ads.banner_visible());
  EXPECT_FALSE(ads.interstitial_showing());
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "init", "banner-setup -", "interstitial-setup unit-2", "child-directed true",
                       "interstitial-load", "banner-create 0 1", "banner-hide",
                       "interstitial-loaded?", "interstitial-loaded?", "interstitial-show"}));
}

// --- the pointer ---

class StandinInput : public testing::Test {
 protected:
  StandinInput() : ads(StandinAdTiming{}), input(StandinAdsLayout{1600, 1000}) {}

  bool press(Point p) { return input.pointer(ads, p, true, false); }
  bool move(Point p) { return input.pointer(ads, p, false, false); }
  bool release(Point p) { return input.pointer(ads, p, false, true); }
  void show_banner() {
    ads.banner_create(0, 1);
    for (int f = 0; f < 20; ++f) ads.step();
    ASSERT_TRUE(ads.banner_visible());
  }
  void show_interstitial() {
    ads.interstitial_load();
    for (int f = 0; f < 30; ++f) ads.step();
    ads.interstitial_show();
    ads.take_notifications();
    ASSERT_TRUE(ads.interstitial_showing());
  }
  bool dismissed() {
    ads.step();
    for (const auto& m : ads.take_notifications()) {
      if (m["type"] == "interstitial_dismissed") return true;
    }
    return false;
  }

  StandinAds ads;
  StandinAdsInput input;
  const Point middle{800, 500};
};

TEST_F(StandinInput, TakesNothingWhileNoAdvertIsUp) {
  const Point banner_place = input.layout().banner(true).centre();
  EXPECT_FALSE(press(banner_place));
  EXPECT_FALSE(move(middle));
  EXPECT_FALSE(release(banner_place));
}

TEST_F(StandinInput, BannerTakesItsOwnPressWithWhatFollowsIt) {
  show_banner();
  const Box b = input.layout().banner(true);
  EXPECT_GE(b.bottom, 1000);
  EXPECT_FALSE(press(middle));
  EXPECT_FALSE(release(b.centre())) << "a release over the banner after a press elsewhere";
  EXPECT_TRUE(press(b.centre()));
  EXPECT_TRUE(move(middle));
  EXPECT_TRUE(release(middle));
  EXPECT_FALSE(move(middle));
  EXPECT_FALSE(press({b.left - 1, b.top + 1}));
  EXPECT_FALSE(release({b.left - 1, b.top + 1}));
}

TEST_F(StandinInput, InterstitialTakesEverythingAndClosesOnItsButton) {
  show_interstitial();
  const Point close = input.layout().close_button().centre();
  EXPECT_TRUE(press(middle));
  EXPECT_TRUE(release(close)) << "pressed elsewhere";
  EXPECT_TRUE(press(close));
  EXPECT_TRUE(move(middle));
  EXPECT_TRUE(release(middle)) << "slid off the button";
  EXPECT_TRUE(ads.interstitial_showing());
  EXPECT_FALSE(dismissed());
  EXPECT_TRUE(press(close));
  EXPECT_TRUE(release(close));
  EXPECT_FALSE(ads.interstitial_showing());
  EXPECT_TRUE(dismissed());
  EXPECT_FALSE(press(middle)) << "the screen has the pointer again";
}

TEST(StandinAdsLayout, BannerAndCloseButtonStayInsideTheDesignSpace) {
  const StandinAdsLayout layouts[] = {{1600, 1000}, {1000, 1600}, {400, 300}};
  for (const auto& l : layouts) {
    for (bool bottom : {true, false}) {
      const Box b = l.banner(bottom);
      EXPECT_FALSE(b.empty());
      EXPECT_GE(b.left, 0);
      EXPECT_LE(b.right, l.width);
      EXPECT_EQ(bottom ? b.bottom : b.top, bottom ? l.height : 0);
    }
    const Box c = l.close_button();
    EXPECT_FALSE(c.empty());
    EXPECT_GE(c.left, 0);
    EXPECT_LE(c.right, l.width);
    EXPECT_GE(c.top, 0);
  }
}

}  // namespace
}  // namespace wg
