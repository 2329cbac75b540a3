// The app's pacing of full-screen adverts around any service: none in the first three minutes,
// none within three minutes of the last one shown, on a clock the test moves by hand; and the
// desktop flow on the real menus with the stand-in inside it, which must reload after a real
// showing and never stall.
#include "ads/interstitial_pacing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "paced_quiz_menu.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/standin/standin_ads.hpp"
#include "runtime/ad_notifications.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

using std::chrono::milliseconds;

using test::HandClock;

milliseconds seconds(double s) {
  return milliseconds(static_cast<long long>(s * 1000));
}

// A service that records every call, answers interstitial_loaded() as told, counts its steps,
// and hands over the answers the test queues.
class ScriptedAds : public StandinAds {
 public:
  ScriptedAds()
      : StandinAds(std::nullopt, {}, [this](const std::string& c) { calls.push_back(c); }) {
    set_loaded(true);
  }
  void step() override { ++steps; }
  std::vector<nlohmann::json> take_notifications() override {
    std::vector<nlohmann::json> out;
    out.swap(answers);
    return out;
  }
  long shows() const { return std::count(calls.begin(), calls.end(), "interstitial-show"); }

  std::vector<std::string> calls;
  std::vector<nlohmann::json> answers;
  int steps = 0;
};

enum class Op {
  ask,            // interstitial_loaded(): `expect` is the answer
  show,           // interstitial_show(): `expect` is whether it reached the service
  answer_shown,   // the service answers the last show: shown
  answer_failed,  // the service answers the last show: could not show
};

struct Step {
  double at;  // seconds after start-up
  Op op;
  bool expect = false;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
};

TEST(InterstitialPacing, HoldsInterstitialsBackForThreeMinutesAfterStartUpAndAfterEachShow) {
  const std::vector<Case> cases = {
      {"at start-up", {{0, Op::ask, false}}},
      {"just before three minutes", {{179.999, Op::ask, false}}},
      {"at three minutes", {{180, Op::ask, true}}},
      {"a show at start-up is refused", {{0, Op::show, false}, {180, Op::ask, true}}},
      {"a show at 179 s is refused", {{179, Op::show, false}}},
      {"a show at three minutes goes through", {{180, Op::show, true}}},
      {"after a show",
       {{200, Op::show, true},
        {200, Op::answer_shown},
        {200.001, Op::ask, false},
        {201, Op::show, false},
        {379.999, Op::ask, false}}},
      {"three minutes after a show",
       {{200, Op::show, true},
        {201, Op::answer_shown},
        {380, Op::ask, true},
        {380, Op::show, true}}},
      {"while a show awaits its answer", {{200, Op::show, true}, {260, Op::ask, false}}},
      {"a show that failed holds nothing back",
       {{200, Op::show, true},
        {201, Op::answer_failed},
        {201, Op::ask, true},
        {202, Op::show, true}}},
      {"a failed show after a real one leaves the real one's quiet time",
       {{200, Op::show, true},
        {201, Op::answer_shown},
        {380, Op::show, true},
        {381, Op::answer_failed},
        {381, Op::ask, true}}},
      {"a failed show soon after a real one",
       {{200, Op::show, true},
        {201, Op::answer_shown},
        {380, Op::show, true},
        {380, Op::answer_failed},
        {380, Op::show, true},
        {380, Op::answer_shown},
        {381, Op::ask, false},
        {559.999, Op::ask, false},
        {560, Op::ask, true}}},
      {"a refused show does not undo one that awaits its answer",
       {{200, Op::show, true},
        {201, Op::show, false},
        {202, Op::ask, false},
        {379, Op::ask, false}}},
      {"a failure answer with no show awaiting changes nothing",
       {{200, Op::show, true},
        {201, Op::answer_shown},
        {202, Op::answer_failed},
        {203, Op::ask, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandClock clock;
    const milliseconds start = clock.t;
    ScriptedAds service;
    InterstitialPacing pacing(service, clock);
    for (const Step& s : c.steps) {
      clock.t = start + seconds(s.at);
      const std::string where = std::to_string(s.at) + " s";
      switch (s.op) {
        case Op::ask:
          EXPECT_EQ(pacing.interstitial_loaded(), s.expect) << where;
          break;
        case Op::show: {
          const long before = service.shows();
          pacing.interstitial_show();
          EXPECT_EQ(service.shows() - before, s.expect ? 1 : 0) << where;
          const auto maps = pacing.take_notifications();
          if (s.expect) {
            EXPECT_TRUE(maps.empty()) << where;
          } else {
            // A refused show is answered as a service answers a show with nothing to show.
            ASSERT_EQ(maps.size(), 1u) << where;
            EXPECT_EQ(maps[0]["type"], ad_notice::interstitial_show_failed) << where;
            EXPECT_TRUE(maps[0].contains("reason")) << where;
          }
          break;
        }
        case Op::answer_shown:
        case Op::answer_failed: {
          const nlohmann::json map = {{"type", s.op == Op::answer_shown
                                                   ? ad_notice::interstitial_shown
                                                   : ad_notice::interstitial_show_failed}};
          service.answers.push_back(map);
          EXPECT_EQ(pacing.take_notifications(), std::vector<nlohmann::json>{map}) << where;
          break;
        }
      }
    }
  }
}

TEST(InterstitialPacing, NothingLoadedIsNeverReadyAndTheServiceIsAskedEveryTime) {
  HandClock clock;
  ScriptedAds service;
  InterstitialPacing pacing(service, clock);
  service.set_loaded(false);
  clock.t += seconds(600);
  EXPECT_FALSE(pacing.interstitial_loaded());
  clock.t = milliseconds(0);  // before start-up, as a clock that ran backwards would say
  service.set_loaded(true);
  EXPECT_FALSE(pacing.interstitial_loaded());
  EXPECT_EQ(service.calls,
            (std::vector<std::string>{"interstitial-loaded?", "interstitial-loaded?"}));
}

// Every other call, the frame steps and the answers go on to the service unchanged, in order.
TEST(InterstitialPacing, PassesEveryOtherCallOnToTheService) {
  HandClock clock;
  ScriptedAds service;
  InterstitialPacing pacing(service, clock);
  EXPECT_EQ(pacing.name(), "ads");
  pacing.init();
  pacing.banner_setup(std::nullopt);
  pacing.interstitial_setup(std::string("unit-2"));
  pacing.set_child_directed(true);
  pacing.interstitial_load();
  pacing.banner_create(0, 1);
  pacing.banner_hide();
  pacing.step();
  pacing.step();
  EXPECT_EQ(service.calls,
            (std::vector<std::string>{"init", "banner-setup -", "interstitial-setup unit-2",
                                      "child-directed true", "interstitial-load",
                                      "banner-create 0 1", "banner-hide"}));
  EXPECT_EQ(service.steps, 2);
  service.answers = {{{"type", ad_notice::initialised}},
                     nlohmann::json("not a map"),
                     {{"type", ad_notice::interstitial_loaded}, {"reason", 3}}};
  const auto expected = service.answers;
  EXPECT_EQ(pacing.take_notifications(), expected);
  EXPECT_TRUE(pacing.take_notifications().empty());
}

// The app's composition on the real quiz menu: the timed stand-in inside the pacing, its
// answers handed to the runtime in each frame's event phase as the front end does.
class PacedFlow : public testing::Test, public test::PacedQuizMenu<StandinAds> {
 protected:
  PacedFlow() : PacedQuizMenu(StandinAdTiming{}) {}
};

TEST_F(PacedFlow, TheQuizMenuShowsNoInterstitialAtLaunchAndOneOnceThreeMinutesHavePassed) {
  rt.start(test::source_assets().screens().find("rm_quiz_menu"));
  frames(60);
  EXPECT_FALSE(service.interstitial_showing()) << "at launch";
  reopen();
  frames(60);
  EXPECT_TRUE(service.interstitial_loaded());
  EXPECT_FALSE(service.interstitial_showing()) << "a second after launch, with one loaded";

  clock.t += std::chrono::minutes(3);
  take();
  reopen();
  frames(5);
  EXPECT_TRUE(service.interstitial_showing()) << "three minutes after launch";
  EXPECT_EQ(take(), (std::vector<std::string>{R"({"type":"interstitial_shown"})",
                                              R"({"type":"initialised"})"}));
  service.close_interstitial();
  frames(40);
  EXPECT_EQ(take(), (std::vector<std::string>{R"({"type":"interstitial_dismissed"})",
                                              R"({"type":"interstitial_loaded"})"}))
      << "the next one is asked for once the shown one is closed";

  reopen();
  frames(5);
  EXPECT_FALSE(service.interstitial_showing()) << "just after the last one, with one loaded";
  clock.t += std::chrono::minutes(3);
  reopen();
  frames(5);
  EXPECT_TRUE(service.interstitial_showing()) << "three minutes after the last one";
}

}  // namespace
}  // namespace wg
