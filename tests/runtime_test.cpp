// The runtime contract on a fixture screen of recording components.
#include "runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/seeded_random.hpp"

namespace wg {
namespace {

// Records every handler call as "NAME:handler" into a shared log.
class Probe : public Component {
 public:
  Probe(const Kind& k, std::vector<std::string>& log) : Component(k), log_(log) {}
  void on_create(Runtime&) override { note("create"); }
  void on_frame(Runtime& rt) override {
    note("frame");
    if (on_frame_hook) on_frame_hook(rt, *this);
  }
  void on_timer(Runtime&) override { note("timer"); }
  void on_press(Runtime&) override { note("press"); }
  void on_release(Runtime&) override { note("release"); }
  void on_release_anywhere(Runtime&) override { note("anywhere"); }
  void on_leave(Runtime&) override { note("leave"); }
  void on_outside(Runtime&) override { note("outside"); }
  void on_destroy(Runtime&) override { note("destroy"); }
  long frames_idle(const Runtime&) const override { return idle; }
  void note(const std::string& what) { log_.push_back(kind().name() + ":" + what); }
  std::function<void(Runtime&, Probe&)> on_frame_hook;
  long idle = idle_for_ever;  // its answer to frames_idle

 private:
  std::vector<std::string>& log_;
};

// A kind that extends another: base handlers first.
class ExtProbe : public Probe {
 public:
  using Probe::Probe;
  void on_create(Runtime& rt) override {
    Probe::on_create(rt);
    note("ext-create");
  }
};

class RuntimeTest : public testing::Test {
 protected:
  RuntimeTest() : trace(out), sound(trace), urls(trace), log_sink(trace), ads(trace), random(1) {
    auto probe = [this](const std::vector<std::string>&) {
      return KindRegistry::Made{[this](const Kind& k) { return std::make_unique<Probe>(k, calls); },
                                {}};
    };
    kinds.define("a", "", probe);
    kinds.define("b", "", probe);
    kinds.define("base", "", probe);
    kinds.define("ext", "base", [this](const std::vector<std::string>&) {
      return KindRegistry::Made{
          [this](const Kind& k) { return std::make_unique<ExtProbe>(k, calls); }, {}};
    });
    Picture square{100, 100, 50, 50, {}};
    for (const char* n : {"a", "b", "base", "ext"}) kinds.get(n)->set_picture(square);
  }

  // Two screens: "one" with a at (100,100), b at (150,100) overlapping it, base, ext; "two" empty.
  void make_screens(std::vector<Placement> one = {}) {
    if (one.empty()) {
      one = {{kinds.get("a"), 100, 100, 1, 1, 0},
             {kinds.get("b"), 150, 100, 1, 1, 0},
             {kinds.get("ext"), 400, 400, 1, 1, 0},
             {kinds.get("base"), 600, 400, 1, 1, 0}};
    }
    screens.add({"one", one});
    screens.add({"two", {}});
    rt = std::make_unique<Runtime>(screens, kinds,
                                   Platform{sound, random, urls, ads, log_sink, false}, 1600, 1000);
    rt->start();
  }

  Probe& comp(int i) { return static_cast<Probe&>(*rt->components()[static_cast<std::size_t>(i)]); }

  std::ostringstream out;
  Trace trace;
  RecordingSound sound;
  RecordingUrls urls;
  RecordingLog log_sink;
  RecordingAds ads;
  SeededRandom random;
  KindRegistry kinds;
  ScreenList screens;
  std::unique_ptr<Runtime> rt;
  std::vector<std::string> calls;
};

TEST_F(RuntimeTest, OpeningCreatesInDataOrderAndExtendedKindsRunBaseFirst) {
  make_screens();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "b:create", "ext:create", "ext:ext-create",
                                             "base:create"}));
}

TEST_F(RuntimeTest, FrameOrderIsTimersThenPointerThenFrameHandlers) {
  make_screens();
  comp(1).timer0 = 1;
  calls.clear();
  rt->begin_frame();
  rt->press({60, 100});
  rt->release({60, 100});
  rt->end_frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"b:timer", "a:press", "a:release", "a:anywhere",
                                             "b:anywhere", "ext:anywhere", "base:anywhere",
                                             "a:frame", "b:frame", "ext:frame", "base:frame"}));
}

TEST_F(RuntimeTest, TimerSetToFourInFrameZeroFiresInFrameFour) {
  make_screens();
  comp(0).timer0 = 4;
  for (int f = 1; f <= 5; ++f) {
    calls.clear();
    rt->run_frame();
    bool fired = std::find(calls.begin(), calls.end(), "a:timer") != calls.end();
    EXPECT_EQ(fired, f == 4) << "frame " << f;
  }
}

// The frames the runtime says do nothing without input: the fewest of the components' answers
// and their timers' frames before zero, and none with anything left to report or to change.
TEST_F(RuntimeTest, FramesIdleAreTheFewestBeforeATimerOrAComponentActsAndNoneWithAnythingDue) {
  struct Case {
    const char* what;
    std::function<void()> set;
    long idle;
  };
  const std::vector<Case> cases = {
      {"nothing running", [] {}, idle_for_ever},
      {"a timer at 4 fires in the fourth frame", [this] { comp(0).timer0 = 4; }, 3},
      {"a timer at 1 fires in the next", [this] { comp(2).timer0 = 1; }, 0},
      {"a stopped timer", [this] { comp(0).timer0 = -1; }, idle_for_ever},
      {"the fewest of the answers and timers",
       [this] {
         comp(0).timer0 = 9;
         comp(1).idle = 5;
         comp(3).idle = 7;
       },
       5},
      {"a component that says it is busy", [this] { comp(3).idle = 0; }, 0},
      {"a component destroyed between frames", [this] { rt->destroy(comp(1)); }, 0},
      {"a box moved outside, not yet reported", [this] { comp(0).x = -500; }, 0},
      {"a screen change asked for between frames", [this] { rt->change_to_next(); }, 0},
      {"the app ending", [this] { rt->end_app(); }, 0},
  };
  for (const Case& c : cases) {
    screens = ScreenList{};
    make_screens();
    rt->run_frame();
    c.set();
    EXPECT_EQ(rt->frames_idle(), c.idle) << c.what;
  }
  // The claim counts down as the frames pass, and the timer fires when it is spent.
  screens = ScreenList{};
  make_screens();
  comp(0).timer0 = 4;
  comp(0).x = -500;
  EXPECT_EQ(rt->frames_idle(), 0) << "the outside event is due";
  calls.clear();
  rt->run_frame();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "a:outside"), calls.end());
  for (long left = 2; left >= 0; --left) {
    EXPECT_EQ(rt->frames_idle(), left);
    calls.clear();
    rt->run_frame();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "a:timer") != calls.end(), left == 0);
  }
  EXPECT_EQ(rt->frames_idle(), idle_for_ever);
}

TEST_F(RuntimeTest, PointerEventsReachEveryComponentWhoseBoxHoldsThePointer) {
  make_screens();
  calls.clear();
  rt->begin_frame();
  rt->press({120, 100});  // inside a (50..150) and b (100..200)
  rt->end_frame();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:press"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b:press"), 1);
}

TEST_F(RuntimeTest, BoxFollowsPositionAndScalesAboutTheOrigin) {
  make_screens();
  Probe& a = comp(0);
  a.xscale = 2;
  a.yscale = 0.5;
  Box b = a.box();
  EXPECT_DOUBLE_EQ(b.left, 0);
  EXPECT_DOUBLE_EQ(b.right, 200);
  EXPECT_DOUBLE_EQ(b.top, 75);
  EXPECT_DOUBLE_EQ(b.bottom, 125);
  a.xscale = 0;
  EXPECT_TRUE(a.box().empty());
  calls.clear();
  rt->begin_frame();
  rt->press({100, 100});
  rt->end_frame();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:press"), 0) << "scale 0 has no box";
}

TEST_F(RuntimeTest, LeaveWhenThePointerMovesOutOfABox) {
  make_screens();
  rt->begin_frame();
  rt->move({60, 100});  // inside a only
  calls.clear();
  rt->move({120, 100});  // still in a, now in b too
  EXPECT_TRUE(calls.empty());
  rt->move({180, 100});  // out of a
  EXPECT_EQ(calls, (std::vector<std::string>{"a:leave"}));
  rt->end_frame();
}

TEST_F(RuntimeTest, DestroyedComponentVanishesFromLookupsAtOnceAndItsHandlerRunsOn) {
  make_screens();
  const Kind& a = *kinds.get("a");
  bool seen_after = true;
  double x_after = 0;
  comp(0).on_frame_hook = [&](Runtime& r, Probe& self) {
    r.destroy(self);
    seen_after = r.exists(a);
    x_after = self.x;  // fields stay readable
  };
  calls.clear();
  rt->run_frame();
  EXPECT_FALSE(seen_after);
  EXPECT_EQ(x_after, 100);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:destroy"), 1);
  EXPECT_EQ(rt->count(a), 0);
}

TEST_F(RuntimeTest, LookupsByABaseKindFindExtendingKindsInComponentOrder) {
  make_screens();
  const Kind& base = *kinds.get("base");
  EXPECT_EQ(rt->count(base), 2);
  EXPECT_EQ(&rt->find_nth(base, 0)->kind(), kinds.get("ext"));
  EXPECT_EQ(&rt->find_nth(base, 1)->kind(), kinds.get("base"));
  EXPECT_EQ(rt->find_nth(base, 2), nullptr);
  EXPECT_TRUE(rt->point_hit(base, {400, 400}));
  EXPECT_FALSE(rt->point_hit(base, {400, 400}, rt->find_nth(base, 0)));
  EXPECT_TRUE(kinds.get("ext")->matches("base"));
  EXPECT_FALSE(kinds.get("a")->matches("base"));
}

TEST_F(RuntimeTest, CreatedComponentsComeAfterPlacedOnesAndCreateRunsAtOnce) {
  make_screens();
  Component* made = nullptr;
  comp(0).on_frame_hook = [&](Runtime& r, Probe&) {
    if (made) return;
    made = &r.create(*kinds.get("b"), {700, 700});
    EXPECT_EQ(calls.back(), "b:create");
  };
  rt->run_frame();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(rt->find_nth(*kinds.get("b"), 1), made);
  EXPECT_EQ(made->xscale, 1);
  EXPECT_EQ(made->depth, 0);
}

TEST_F(RuntimeTest, ScreenChangeAfterHandlersDropsComponentsWithoutDestroyAndFirstRequestWins) {
  make_screens();
  comp(0).timer0 = 1;
  comp(0).on_frame_hook = [&](Runtime& r, Probe&) {
    r.change_screen(*r.screen_by_name("two"));
    r.change_screen(*r.screen_by_name("one"));  // later request in the same frame loses
  };
  calls.clear();
  rt->run_frame();
  EXPECT_EQ(rt->current_screen_name(), "two");
  EXPECT_TRUE(rt->components().empty());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:destroy"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b:frame"), 1) << "other handlers still ran";
}

TEST_F(RuntimeTest, ChangeToTheOpenScreenOpensItAfresh) {
  make_screens();
  comp(0).xscale = 3;
  comp(0).timer0 = 50;
  comp(0).on_frame_hook = [](Runtime& r, Probe&) { r.change_screen(r.current_screen()); };
  rt->run_frame();
  EXPECT_EQ(comp(0).xscale, 1);
  EXPECT_EQ(comp(0).timer0, -1);
}

TEST_F(RuntimeTest, NextAndPreviousStayPutAtTheEndsOfTheOrder) {
  make_screens();
  rt->change_to_previous();
  rt->run_frame();
  EXPECT_EQ(rt->current_screen_name(), "one");
  rt->change_to_next();
  rt->run_frame();
  EXPECT_EQ(rt->current_screen_name(), "two");
  rt->change_to_next();
  rt->run_frame();
  EXPECT_EQ(rt->current_screen_name(), "two");
}

TEST_F(RuntimeTest, OutsideIsReportedOnceWhenTheBoxLeavesTheScreen) {
  make_screens({{kinds.get("a"), -60, 100, 1, 1, 0}, {kinds.get("b"), 800, 500, 1, 1, 0}});
  calls.clear();
  for (int f = 0; f < 3; ++f) rt->run_frame();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:outside"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b:outside"), 0);
  comp(0).x = 100;  // back inside, then out again: reported again
  rt->run_frame();
  comp(0).x = 2000;
  rt->run_frame();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:outside"), 2);
}

TEST_F(RuntimeTest, LookupsThatFindNothingDoNothing) {
  make_screens();
  const Kind& a = *kinds.get("a");
  rt->destroy_all(a);
  rt->destroy_all(a);
  EXPECT_FALSE(rt->exists(a));
  EXPECT_EQ(rt->find_nth(a, 0), nullptr);
  EXPECT_EQ(kinds.get("nonsense:1"), nullptr);
}

}  // namespace
}  // namespace wg
