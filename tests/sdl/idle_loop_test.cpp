// The window loop at rest: it sleeps through the steps the runtime and the advertising service
// say do nothing and runs them back to back on waking, so that the runtime sees the very frames,
// events and handler calls of a loop that steps every 1/60 s, and nothing comes late. Played on
// the real intro and main menu with the stand-in adverts, on SDL's dummy video driver, with the
// loop's clock and its waits in the event queue simulated by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ads/interstitial_pacing.hpp"
#include "app/app_data.hpp"
#include "lines_log.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/sdl/front_end.hpp"
#include "platform/sdl/loop_observer.hpp"
#include "platform/sdl/pointer_queue.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/standin_ads_view.hpp"
#include "platform/sdl/tick_counter.hpp"
#include "platform/standin/standin_ads.hpp"
#include "runtime/monotonic_clock.hpp"
#include "runtime/seeded_random.hpp"

namespace wg {
namespace {

constexpr std::uint64_t ticks_per_s = 1000000;  // the simulated counter: microseconds

// The counter the loop keeps time on, and its waits: a wait moves the counter on by the time
// asked for, or to the next scheduled event, which it then puts in SDL's queue.
class SimulatedTime : public TickCounter {
 public:
  std::uint64_t now() const override { return ticks; }
  std::uint64_t per_second() const override { return ticks_per_s; }

  void at(double seconds, SDL_Event e) {
    events.emplace(start + static_cast<std::uint64_t>(seconds * ticks_per_s), e);
  }
  void wait(int ms) {
    waits.push_back(ticks);
    const std::uint64_t until = ms < 0 ? std::numeric_limits<std::uint64_t>::max()
                                       : ticks + static_cast<std::uint64_t>(ms) * 1000;
    if (!events.empty() && events.begin()->first <= until) {
      ticks = std::max(ticks, events.begin()->first);
      SDL_Event e = events.begin()->second;
      events.erase(events.begin());
      SDL_PushEvent(&e);
      return;
    }
    ASSERT_NE(ms, -1) << "a wait for ever with no event to come";
    ticks = until;
  }
  // When step `k` falls due: steps fall due in the middle of each 1/60 s.
  std::uint64_t due(long k) const {
    return start + (ticks_per_s * static_cast<std::uint64_t>(2 * k - 1) + 119) / 120;
  }

  std::uint64_t start = 50 * ticks_per_s;
  std::uint64_t ticks = start;
  std::multimap<std::uint64_t, SDL_Event> events;
  std::vector<std::uint64_t> waits;  // when each began
  long waits_between(double from_s, double to_s) const {
    return std::count_if(waits.begin(), waits.end(), [&](std::uint64_t t) {
      return t >= start + from_s * ticks_per_s && t < start + to_s * ticks_per_s;
    });
  }
};

class StillClock : public MonotonicClock {
 public:
  std::chrono::milliseconds now() const override { return std::chrono::milliseconds(0); }
};

// What the runtime does, frame by frame, in the words of the scenario traces: sounds, addresses,
// advert calls, and the screen open when each step begins.
class Doings : public SoundPlayer, public UrlOpener, public LoopObserver {
 public:
  void play(std::string_view name, int priority) override {
    note("sound " + std::string(name) + ' ' + std::to_string(priority));
  }
  void stop_all() override { note("stop-sounds"); }
  void open(std::string_view url) override { note("url " + std::string(url)); }
  void on_step(Runtime& rt) override {
    rt_ = &rt;
    if (rt.current_screen_name() != screen_) {
      screen_ = rt.current_screen_name();
      lines.push_back(std::to_string(rt.frame() - 1) + " open " + screen_);
    }
    if (time) ran_at[rt.frame()] = time->now();
  }
  void on_present(const Presented& p) override { presents.push_back(p.step); }
  long frames_idle() const override { return idle_for_ever; }
  void note(const std::string& what) {
    lines.push_back(std::to_string(rt_ ? rt_->frame() : 0) + ' ' + what);
  }

  std::vector<std::string> lines;
  const SimulatedTime* time = nullptr;
  std::map<long, std::uint64_t> ran_at;  // the counter when each step began
  std::vector<long> presents;            // the steps run by each present

 private:
  Runtime* rt_ = nullptr;
  std::string screen_;
};

// The app's platform over `doings`, with its advertising service: the timed stand-in within the
// interstitial pacing.
struct Services {
  explicit Services(Doings& doings)
      : trace(out),
        log(trace),
        random(1),
        standin(StandinAds::Timing{}, {},
                [&doings](const std::string& call) { doings.note("ad " + call); }),
        ads(standin, clock),
        doings(doings) {}
  Runtime runtime(AppData& data, RuntimeListener* listener = nullptr) {
    return {data.screens(),
            data.kinds,
            Platform{doings, random, doings, ads, log, false},
            data.screen_data.width,
            data.screen_data.height,
            listener};
  }
  std::ostringstream out;
  Trace trace;
  RecordingLog log;
  SeededRandom random;
  StillClock clock;
  StandinAds standin;
  InterstitialPacing ads;
  Doings& doings;
};

class IdleLoopTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  // Input to the app stepped every frame, by the frame it is delivered in.
  using Input = std::map<long, std::function<void(Runtime&)>>;

  // The same app stepped every frame with no front end, as the front end steps it: the
  // advertising service, the timers, the observer, the input, the service's notifications, the
  // frame handlers.
  std::vector<std::string> stepped(long frames, const Input& input) {
    Doings doings;
    Services app(doings);
    Runtime rt = app.runtime(*data);
    rt.start();
    for (long f = 1; f <= frames && !rt.ended(); ++f) {
      app.ads.step();
      rt.begin_frame();
      doings.on_step(rt);
      if (auto in = input.find(f); in != input.end()) in->second(rt);
      for (const auto& map : app.ads.take_notifications()) rt.notify(map);
      rt.end_frame();
    }
    return doings.lines;
  }

  // The Back key as the front end delivers it: the first quit button pressed and released.
  static void press_back(Runtime& rt) {
    for (const auto& c : rt.components()) {
      if (!c->alive() || c->kind().name() != "quit_button") continue;
      c->on_press(rt);
      if (c->alive()) c->on_release(rt);
      return;
    }
  }

  const SdlFiles files{WG_SOURCE_ASSETS};
  std::unique_ptr<AppData> data = AppData::load_unchecked(files);
  test::LinesLog painter_log;
};

SDL_Event button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

SDL_Event back_key() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  return e;
}

// The intro, the main menu left at rest, a tap on its learn button, the learn menu left at rest,
// the Back key (the learn menu's quit button: back to the main menu), rest, and the window
// closed. Each input comes between the due times of two steps.
TEST_F(IdleLoopTest, AtRestTheLoopSleepsAndTheRuntimeSeesTheFramesOfAStepEveryFrame) {
  SimulatedTime time;
  const double tap_s = 45 + 0.3 / 60, back_s = 70 + 0.3 / 60, quit_s = 90;
  // The learn button's centre, at (530, 500) in the design space: the window shows it at half.
  time.at(tap_s, button(SDL_MOUSEBUTTONDOWN, 265, 250));
  time.at(tap_s, button(SDL_MOUSEBUTTONUP, 265, 250));
  time.at(back_s, back_key());
  time.at(quit_s, quit());
  Doings doings;
  doings.time = &time;
  Services app(doings);
  StandinAdsView view(app.standin, data->screen_data.width, data->screen_data.height);
  FrontEndOptions o;
  o.width = data->screen_data.width;
  o.height = data->screen_data.height;
  o.files = &files;
  o.log = &painter_log;
  o.window = WindowSize{800, 500};
  o.counter = &time;
  o.observer = &doings;
  o.back_kinds = {"quit_button"};
  o.overlay = &view;
  o.wait_for_event = [&time](int ms) { time.wait(ms); };
  std::optional<FrontEnd> front(std::in_place, o);
  Runtime rt = app.runtime(*data, &*front);
  ASSERT_EQ(front->run(rt), 0);

  // An input that came between the due times of two steps goes to the later one, as with a
  // loop that wakes for every step.
  const auto frame_after = [](double s) { return static_cast<long>(s * 60 + 0.5) + 1; };
  const long tap_frame = frame_after(tap_s), back_frame = frame_after(back_s);
  PointerMapping mapping{front->pixels_per_point(), front->pixels_per_point(),
                         front->design_to_pixels()};
  const Point tap = mapping.to_design(265, 250);
  const Input input = {{tap_frame,
                        [tap](Runtime& r) {
                          r.press(tap);
                          r.release(tap);
                        }},
                       {back_frame, press_back}};
  const FrontEndStats& st = front->stats();
  // Closing the window ends the loop at once: of the steps due by then, those it was sleeping
  // through (nothing was to come of them) are not run.
  EXPECT_LE(st.steps, frame_after(quit_s) - 1);
  EXPECT_GE(st.steps, frame_after(quit_s) - 1 - FrontEnd::longest_sleep);
  const std::vector<std::string> expected = stepped(st.steps, input);
  EXPECT_EQ(doings.lines, expected);
  // The learn button plays its click at priority 1, the quit button at 0.
  for (const std::string& line : {std::to_string(tap_frame) + " sound snd_button 1",
                                  std::to_string(back_frame) + " sound snd_button 0"}) {
    EXPECT_NE(std::find(expected.begin(), expected.end(), line), expected.end()) << line;
  }
  const auto opened = [&](const std::string& name) {
    return std::find_if(expected.begin(), expected.end(), [&](const std::string& line) {
             return line.ends_with(" open " + name);
           }) != expected.end();
  };
  EXPECT_TRUE(opened("rm_learn_menu"));
  EXPECT_EQ(std::count_if(expected.begin(), expected.end(),
                          [](const std::string& l) { return l.ends_with(" open rm_main_menu"); }),
            2);

  // Nothing came late: each step that did anything began at its due time (within the
  // millisecond a wait is rounded up to), and none began early.
  for (const auto& [frame, at] : doings.ran_at) EXPECT_GE(at, time.due(frame)) << frame;
  for (const std::string& line : doings.lines) {
    const long frame = std::stol(line);
    if (frame == 0) continue;
    EXPECT_LE(doings.ran_at.at(frame), time.due(frame) + 1000) << line;
  }
  // At rest from 15 s on (the intro and the main menu's arrival long over): about one wait a
  // second instead of sixty, no draw, every step run.
  const long rest_from = 15 * 60, rest_to = tap_frame - 1;
  const long waits = time.waits_between(15, tap_s);
  std::cout << "at rest on the main menu, per 15 s: "
            << 15.0 * 60 * waits / static_cast<double>(rest_to - rest_from) << " waits, "
            << "900 steps; in all " << st.steps << " steps, " << st.slept_steps
            << " of them slept through, " << st.waits << " waits, " << st.draws << " draws\n";
  EXPECT_LE(waits, 2 + (rest_to - rest_from) / FrontEnd::longest_sleep);
  EXPECT_EQ(std::count_if(doings.presents.begin(), doings.presents.end(),
                          [&](long step) { return step > rest_from && step < tap_frame; }),
            0);
  EXPECT_GE(st.slept_steps, rest_to - rest_from);
  // So on the learn menu and back on the main menu, a few seconds after each arrived.
  EXPECT_LE(time.waits_between(tap_s + 5, back_s), 2 + 20);
  EXPECT_LE(time.waits_between(back_s + 5, quit_s), 2 + 15);
  EXPECT_EQ(front->dropped_steps(), 0u);
}

}  // namespace
}  // namespace wg
