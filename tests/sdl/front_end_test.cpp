// The window loop on SDL's dummy video driver: pointer events delivered in order at the next
// step, the end of the app, drawing only on change, pause without catch-up, the overlay, the
// advertising service's notifications, the Back key, and frame() driven by hand on a counter
// of the test's.
#include "platform/sdl/front_end.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>

#include "lines_log.hpp"
#include "platform/sdl/loop_observer.hpp"
#include "platform/sdl/overlay.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/tick_counter.hpp"
#include "platform/standin/standin_ads.hpp"
#include "scene_fixture.hpp"

namespace wg {
namespace {

// Notes pointer events with the frame they came in, and ends the app at frame `end_at`;
// with `drift`, moves one unit a frame so that every frame has something new to draw.
class Probe : public Component {
 public:
  Probe(const Kind& k, std::vector<std::string>& log, long end_at, bool drift)
      : Component(k), log_(log), end_at_(end_at), drift_(drift) {}
  void on_press(Runtime& rt) override { note(rt, "press"); }
  void on_release(Runtime& rt) override { note(rt, "release"); }
  void on_notify(Runtime& rt, const nlohmann::json& map) override {
    note(rt, "notify " + map.dump());
  }
  void on_frame(Runtime& rt) override {
    if (drift_) x += 1;
    if (rt.frame() >= end_at_) rt.end_app();
  }
  long frames_idle(const Runtime& rt) const override {
    return drift_ ? 0 : std::max(0L, end_at_ - rt.frame() - 1);
  }

 private:
  void note(Runtime& rt, const std::string& what) {
    log_.push_back(std::to_string(rt.frame()) + " " + what);
  }
  std::vector<std::string>& log_;
  long end_at_;
  bool drift_;
};

class FrontEndTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  // Opens the window and makes a runtime on a screen holding one probe, big enough to cover
  // the window, that ends the app at frame `end_at`.
  void open(long end_at, bool drift = false, Overlay* overlay = nullptr) {
    scene.kinds().define("probe", "", [&, end_at, drift](const std::vector<std::string>&) {
      return KindRegistry::Made{[&, end_at, drift](const Kind& k) {
                                  return std::make_unique<Probe>(k, log, end_at, drift);
                                },
                                {}};
    });
    Kind* probe = scene.kinds().get("probe");
    probe->set_picture(test::square(100000, 100000, 0x3fb56bff));
    scene.screens().add({"probe", {{probe, 800, 500, 1, 1, 0}}});
    FrontEndOptions o;
    o.files = &files;
    o.log = &painter_log;
    o.overlay = overlay;
    o.observer = observer;
    o.counter = counter;
    front.emplace(o);
    const Platform p = scene.platform();
    rt.emplace(scene.screens(), scene.kinds(),
               Platform{p.sound, p.random, p.urls, ads ? *ads : p.ads, p.log, false}, 1600, 1000,
               &*front);
  }

  // Runs the probe screen in the front end's own loop; `before` runs once the window is open.
  // Returns the exit status.
  int run(long end_at, bool drift = false, Overlay* overlay = nullptr,
          const std::function<void()>& before = {}) {
    open(end_at, drift, overlay);
    if (before) before();
    return front->run(*rt);
  }

  static void push_button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void push_window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
  }

  test::SceneFixture scene;
  std::vector<std::string> log;
  const SdlFiles files{WG_SOURCE_ASSETS};
  test::LinesLog painter_log;
  std::optional<FrontEnd> front;
  std::optional<Runtime> rt;
  LoopObserver* observer = nullptr;
  const TickCounter* counter = nullptr;
  AdService* ads = nullptr;
};

TEST_F(FrontEndTest, PointerEventsWaitForTheNextStepAndArriveInOrder) {
  EXPECT_EQ(run(4, false, nullptr,
                [] {
                  push_button(SDL_MOUSEBUTTONDOWN, 100, 100);
                  push_button(SDL_MOUSEBUTTONUP, 100, 100);
                  push_button(SDL_MOUSEBUTTONDOWN, 200, 100);
                }),
            0);
  EXPECT_EQ(log, (std::vector<std::string>{"1 press", "1 release", "1 press"}));
  EXPECT_EQ(front->stats().steps, 4);
}

// Notes its presses and releases under its label; with `end_at`, ends the app at that frame.
class Tapped : public Component {
 public:
  Tapped(const Kind& k, std::vector<std::string>& log, std::string label, long end_at)
      : Component(k), log_(log), label_(std::move(label)), end_at_(end_at) {}
  void on_press(Runtime&) override { log_.push_back(label_ + " press"); }
  void on_release(Runtime&) override { log_.push_back(label_ + " release"); }
  void on_frame(Runtime& rt) override {
    if (end_at_ > 0 && rt.frame() >= end_at_) rt.end_app();
  }
  long frames_idle(const Runtime& rt) const override {
    return end_at_ > 0 ? std::max(0L, end_at_ - rt.frame() - 1) : idle_for_ever;
  }

 private:
  std::vector<std::string>& log_;
  std::string label_;
  long end_at_;
};

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event window_event(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

TEST_F(FrontEndTest, BackPressesAndReleasesOnlyTheFirstLiveBackButtonAtTheNextStep) {
  // The screen, in component order: a plain component (which ends the app at frame 5), a
  // close button, two quit buttons.
  struct Case {
    const char* what;
    std::vector<std::string> back_kinds;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the first listed kind in component order",
       {"quit", "close"},
       {key(SDLK_AC_BACK)},
       {"close press", "close release"}},
      {"the first of two of one kind",
       {"quit"},
       {key(SDLK_AC_BACK)},
       {"quit 1 press", "quit 1 release"}},
      {"no listed kind on the screen", {"missing"}, {key(SDLK_AC_BACK)}, {}},
      {"no back kinds given", {}, {key(SDLK_AC_BACK)}, {}},
      {"a repeat of the key", {"quit"}, {key(SDLK_AC_BACK, 1)}, {}},
      {"Escape", {"quit"}, {key(SDLK_ESCAPE)}, {}},
      {"a Back while minimised",
       {"quit"},
       {window_event(SDL_WINDOWEVENT_MINIMIZED), key(SDLK_AC_BACK),
        window_event(SDL_WINDOWEVENT_RESTORED)},
       {}},
  };
  const auto define = [&](const std::string& name, long end_at) {
    scene.kinds().define(name, "", [&, name, end_at](const std::vector<std::string>&) {
      return KindRegistry::Made{[&, label = name, end_at](const Kind& k) {
                                  return std::make_unique<Tapped>(k, log, label, end_at);
                                },
                                {}};
    });
  };
  define("plain", 5);
  define("close", 0);
  // Both quit buttons are of the kind "quit": the label tells them apart by creation order.
  int made = 0;
  scene.kinds().define("quit", "", [&](const std::vector<std::string>&) {
    return KindRegistry::Made{[&](const Kind& k) {
                                return std::make_unique<Tapped>(
                                    k, log, "quit " + std::to_string(++made), 0);
                              },
                              {}};
  });
  scene.screens().add({"back",
                       {{scene.kinds().get("plain"), 10, 10, 1, 1, 0},
                        {scene.kinds().get("close"), 20, 10, 1, 1, 0},
                        {scene.kinds().get("quit"), 30, 10, 1, 1, 0},
                        {scene.kinds().get("quit"), 40, 10, 1, 1, 0}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    log.clear();
    made = 0;
    FrontEndOptions o;
    o.files = &files;
    o.log = &painter_log;
    o.back_kinds = c.back_kinds;
    front.reset();
    rt.reset();
    front.emplace(o);
    rt.emplace(scene.screens(), scene.kinds(), scene.platform(), 1600, 1000, &*front);
    for (SDL_Event e : c.events) SDL_PushEvent(&e);
    EXPECT_EQ(front->run(*rt), 0);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(FrontEndTest, ClosingTheWindowEndsWithStatusZero) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(run(1000000), 0);
  EXPECT_LE(front->stats().steps, 1);
}

TEST_F(FrontEndTest, AScreenAtRestIsNotDrawnAgain) {
  EXPECT_EQ(run(30), 0);
  EXPECT_LE(front->stats().draws, 3) << "the first frame and perhaps an expose or two";
}

TEST_F(FrontEndTest, AScreenThatMovesIsDrawnEveryStep) {
  EXPECT_EQ(run(30, true), 0);
  // Once per run of steps: every step on an idle machine, every third at worst under load.
  const FrontEndStats& st = front->stats();
  EXPECT_GE(st.draws, (st.steps + 2) / 3);
  EXPECT_LE(st.draws, st.steps + 1);
}

// Minimised for a third of a second: the pointer is ignored meanwhile and, restored, the
// logic goes on where it stopped instead of running the missed frames.
TEST_F(FrontEndTest, MinimisedTheLogicPausesAndResumesWithoutCatchingUp) {
  SDL_TimerID timer = 0;
  EXPECT_EQ(run(5, false, nullptr,
                [&] {
                  push_window(SDL_WINDOWEVENT_MINIMIZED);
                  push_button(SDL_MOUSEBUTTONDOWN, 100, 100);
                  timer = SDL_AddTimer(
                      300,
                      [](Uint32, void*) -> Uint32 {
                        push_window(SDL_WINDOWEVENT_RESTORED);
                        return 0;
                      },
                      nullptr);
                }),
            0);
  SDL_RemoveTimer(timer);
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(front->stats().steps, 5);
  // Catching up would drop about 15 steps (0.3 s at 60 less the cap); a busy machine may
  // drop a few of its own.
  EXPECT_LT(front->dropped_steps(), 10u);
}

// Sent to the background (as a phone does when the child switches apps) for a third of a
// second: the logic and the pointer pause and, back in the foreground, go on without catching up.
TEST_F(FrontEndTest, InTheBackgroundTheLogicPausesAndResumesWithoutCatchingUp) {
  SDL_TimerID timer = 0;
  EXPECT_EQ(run(5, false, nullptr,
                [&] {
                  SDL_Event e{};
                  e.type = SDL_APP_WILLENTERBACKGROUND;
                  SDL_PushEvent(&e);
                  push_button(SDL_MOUSEBUTTONDOWN, 100, 100);
                  timer = SDL_AddTimer(
                      300,
                      [](Uint32, void*) -> Uint32 {
                        SDL_Event back{};
                        back.type = SDL_APP_DIDENTERFOREGROUND;
                        SDL_PushEvent(&back);
                        return 0;
                      },
                      nullptr);
                }),
            0);
  SDL_RemoveTimer(timer);
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(front->stats().steps, 5);
  EXPECT_LT(front->dropped_steps(), 10u);
}

// A resized window is laid out and drawn again though nothing on the screen moved: in a square
// window the design space is letterboxed with bars above and below it.
TEST_F(FrontEndTest, AResizedWindowIsLaidOutAndDrawnAgain) {
  EXPECT_EQ(run(40, false, nullptr,
                [&] {
                  SDL_SetWindowSize(front->window(), 640, 640);
                  push_window(SDL_WINDOWEVENT_SIZE_CHANGED);
                }),
            0);
  auto pixel = [&](int x, int y) {
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(front->renderer(), &r, SDL_PIXELFORMAT_RGB888, &p, 4), 0)
        << SDL_GetError();
    return p & 0xffffffu;
  };
  EXPECT_EQ(pixel(320, 320), 0x3fb56bu) << "the probe fills the design space";
  EXPECT_NE(pixel(320, 40), 0x3fb56bu) << "a bar above the design space";
  EXPECT_NE(pixel(320, 600), 0x3fb56bu) << "a bar below it";
}

// Takes presses on the left half of the design space.
class FakeOverlay : public Overlay {
 public:
  void draw(SDL_Renderer*, const DesignToPixels&) override { ++draws; }
  bool pointer(Point at, bool pressed, bool) override {
    if (pressed) presses.push_back(at);
    return pressed && at.x < 800;
  }
  int draws = 0;
  std::vector<Point> presses;
};

TEST_F(FrontEndTest, TheOverlayIsDrawnAndTakesThePointerFirst) {
  FakeOverlay overlay;
  EXPECT_EQ(run(3, false, &overlay,
                [&] {
                  int w = 0;
                  SDL_GetWindowSize(front->window(), &w, nullptr);
                  push_button(SDL_MOUSEBUTTONDOWN, w / 10, 10);      // the overlay takes it
                  push_button(SDL_MOUSEBUTTONDOWN, w * 9 / 10, 10);  // it goes on to the screen
                }),
            0);
  EXPECT_EQ(overlay.presses.size(), 2u);
  EXPECT_GE(overlay.draws, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"1 press"}));
}

// An advertising service that counts its steps and has one notification due in the first.
class SteppedAds : public StandinAds {
 public:
  SteppedAds() : StandinAds(std::nullopt) {}
  void step() override { ++steps; }
  std::vector<nlohmann::json> take_notifications() override {
    if (steps != 1 || taken) return {};
    taken = true;
    return {nlohmann::json{{"type", "banner_loaded"}}};
  }
  int steps = 0;
  bool taken = false;
};

TEST_F(FrontEndTest, TheAdServiceStepsAndNotifiesAfterThePointerEventsOfItsFrame) {
  SteppedAds stepped;
  ads = &stepped;
  EXPECT_EQ(run(3, false, nullptr, [] { push_button(SDL_MOUSEBUTTONDOWN, 100, 100); }), 0);
  EXPECT_EQ(stepped.steps, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"1 press", R"(1 notify {"type":"banner_loaded"})"}));
}

// A counter the test moves by hand, a million ticks a second.
class HandCounter : public TickCounter {
 public:
  std::uint64_t now() const override { return ticks; }
  std::uint64_t per_second() const override { return 1000000; }
  std::uint64_t ticks = 77000000;
};

// frame() driven by hand, as a browser's frame callback drives it: whatever the display's
// rate, a second of frames runs 60 steps, and a stall runs no more than the cap.
TEST_F(FrontEndTest, FramesDrivenByHandRunSixtyStepsASecondAtAnyRate) {
  HandCounter hand;
  counter = &hand;
  open(1000000);
  front->start(*rt);
  struct Case {
    int hz;
    int frames;
    long steps;
  };
  const Case cases[] = {{120, 120, 60}, {60, 60, 60}, {90, 180, 120}, {144, 144, 60},
                        {30, 30, 60},   {1, 1, 3},    {60, 60, 60}};
  for (const Case& c : cases) {
    const long before = front->stats().steps;
    const std::uint64_t from = hand.ticks;
    for (int k = 1; k <= c.frames; ++k) {
      hand.ticks = from + static_cast<std::uint64_t>(std::llround(k * 1e6 / c.hz));
      ASSERT_TRUE(front->frame());
    }
    EXPECT_EQ(front->stats().steps - before, c.steps) << c.hz << " Hz";
  }
  EXPECT_EQ(front->dropped_steps(), 57u) << "the stall of one second, less the 3 it ran";
}

TEST_F(FrontEndTest, FramesDrivenByHandPauseMinimisedAndStopWhenTheAppEnds) {
  HandCounter hand;
  counter = &hand;
  open(4);
  front->start(*rt);
  auto frame_after = [&](std::uint64_t ticks) {
    hand.ticks += ticks;
    return front->frame();
  };
  constexpr std::uint64_t slice = 1000000 / 60 + 1;
  EXPECT_TRUE(frame_after(slice));
  EXPECT_EQ(front->stats().steps, 1);
  push_window(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(frame_after(slice));
  EXPECT_TRUE(front->paused());
  EXPECT_TRUE(frame_after(1000000));
  EXPECT_EQ(front->stats().steps, 1) << "no step while minimised";
  push_window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(frame_after(0));
  EXPECT_FALSE(front->paused());
  EXPECT_EQ(front->stats().steps, 1) << "the missed second is not run";
  EXPECT_TRUE(frame_after(slice));
  EXPECT_TRUE(frame_after(slice));
  EXPECT_EQ(front->stats().steps, 3);
  EXPECT_FALSE(frame_after(slice)) << "the probe ends the app in its fourth frame";
  EXPECT_EQ(front->stats().steps, 4);
  EXPECT_FALSE(frame_after(slice));
  EXPECT_EQ(front->stats().steps, 4);
  EXPECT_EQ(front->dropped_steps(), 0u);
}

// Reopens the screen at step 3 and ends the app at step 6; notes every present.
class Watcher : public LoopObserver {
 public:
  void on_step(Runtime& rt) override {
    ++steps;
    if (steps == 3) rt.change_screen(rt.current_screen());
    if (steps == 6) rt.end_app();
  }
  void on_present(const Presented& p) override { presents.push_back(p); }
  int steps = 0;
  std::vector<Presented> presents;
};

TEST_F(FrontEndTest, TheObserverSeesEveryStepAndEveryPresentWithItsStep) {
  Watcher watcher;
  observer = &watcher;
  EXPECT_EQ(run(1000000, true), 0);
  EXPECT_EQ(watcher.steps, 6);
  EXPECT_EQ(front->stats().steps, 6);
  ASSERT_EQ(static_cast<long>(watcher.presents.size()), front->stats().draws);
  ASSERT_GE(watcher.presents.size(), 2u);
  EXPECT_EQ(watcher.presents.front().step, 0);
  for (std::size_t i = 1; i < watcher.presents.size(); ++i) {
    const Presented& p = watcher.presents[i];
    EXPECT_GE(p.ticks, p.due) << i;
    EXPECT_GT(p.step, watcher.presents[i - 1].step) << i;
    // The screen opened again in step 3; only the first present from then on says so.
    EXPECT_EQ(p.opened, p.step >= 3 && watcher.presents[i - 1].step < 3) << i;
  }
}

// An overlay whose drawing changes only when the test says so.
class SteadyOverlay : public Overlay {
 public:
  void draw(SDL_Renderer*, const DesignToPixels&) override { moved = false; }
  bool pointer(Point, bool, bool) override { return false; }
  bool changed() const override { return moved; }
  bool moved = false;
};

// In motion the software renderer draws again only what changed, trusting the window to keep
// the rest. After each event that may have lost or spoilt the window's pixels, or that changes
// all of them, the whole window is drawn again: here the window's pixels are spoilt by hand
// first, and the probe (which fills the design space, so that its drift changes no pixel)
// must cover them again. Without any such event the spoilt pixels stay, which shows that the
// frame was drawn in parts.
TEST_F(FrontEndTest, AfterEventsThatMayLoseTheWindowsPixelsTheWholeWindowIsDrawn) {
  HandCounter hand;
  counter = &hand;
  SteadyOverlay overlay;
  open(1000000, true, &overlay);
  front->start(*rt);
  constexpr std::uint64_t slice = 1000000 / 60 + 1;
  auto centre = [&] {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(front->renderer(), &w, &h);
    Uint32 p = 0;
    const SDL_Rect r{w / 2, h / 2, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(front->renderer(), &r, SDL_PIXELFORMAT_RGB888, &p, 4), 0)
        << SDL_GetError();
    return p & 0xffffffu;
  };
  struct Case {
    const char* what;
    std::function<void()> event;
    bool whole;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"an expose", [] { push_window(SDL_WINDOWEVENT_EXPOSED); }, true},
      {"a size change", [] { push_window(SDL_WINDOWEVENT_SIZE_CHANGED); }, true},
      {"a move to another display", [] { push_window(SDL_WINDOWEVENT_DISPLAY_CHANGED); }, true},
      {"a restore after minimising",
       [&] {
         push_window(SDL_WINDOWEVENT_MINIMIZED);
         ASSERT_TRUE(front->frame());
         push_window(SDL_WINDOWEVENT_RESTORED);
       },
       true},
      {"the renderer's targets reset",
       [] {
         SDL_Event e{};
         e.type = SDL_RENDER_TARGETS_RESET;
         SDL_PushEvent(&e);
       },
       true},
      // A new screen loses no pixel: it is drawn where it differs from the screen before,
      // here nowhere, since it opens the same screen again.
      {"a screen change", [&] { rt->change_screen(rt->current_screen()); }, false},
      {"the overlay changing", [&] { overlay.moved = true; }, true},
  };
  for (int i = 0; i < 3; ++i) {
    hand.ticks += slice;
    ASSERT_TRUE(front->frame());
  }
  ASSERT_EQ(centre(), 0x3fb56bu);
  for (const Case& c : cases) {
    SDL_Surface* pixels = SDL_GetWindowSurface(front->window());
    ASSERT_NE(pixels, nullptr) << SDL_GetError();
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0xff, 0, 0xff));
    const long draws = front->stats().draws;
    c.event();
    // Two steps: a screen change shows its new screen in the second.
    for (int i = 0; i < 2; ++i) {
      hand.ticks += slice;
      ASSERT_TRUE(front->frame());
    }
    EXPECT_GT(front->stats().draws, draws) << c.what << ": the probe drifts";
    EXPECT_EQ(centre(), c.whole ? 0x3fb56bu : 0xff00ffu) << c.what;
  }
}

}  // namespace
}  // namespace wg
