// The window loop at rest: it sleeps through the steps the runtime and the advertising service
// say do nothing and runs them back to back on waking, so that the runtime sees the very frames,
// events and handler calls of a loop that steps every 1/60 s, and nothing comes late. Played on
// the real intro and main menu with the stand-in adverts, on SDL's dummy video driver, with the
// loop's clock and its waits in the event queue simulated by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

  // The same app stepped every frame with no front end, the Back key pressed at `back_at`, as
  // the front end steps it: the advertising service, the timers, the observer, the input, the
  // service's notifications, the frame handlers.
  std::vector<std::string> stepped(long frames, long back_at) {
    Doings doings;
    Services app(doings);
    Runtime rt = app.runtime(*data);
    rt.start();
    for (long f = 1; f <= frames && !rt.ended(); ++f) {
      app.ads.step();
      rt.begin_frame();
      doings.on_step(rt);
      if (f == back_at) {
        for (const auto& c : rt.components()) {
          if (!c->alive() || c->kind().name() != "quit_button") continue;
          c->on_press(rt);
          if (c->alive()) c->on_release(rt);
          break;
        }
      }
      for (const auto& map : app.ads.take_notifications()) rt.notify(map);
      rt.end_frame();
    }
    return doings.lines;
  }

  const SdlFiles files{WG_SOURCE_ASSETS};
  std::unique_ptr<AppData> data = AppData::load_unchecked(files);
  test::LinesLog painter_log;
};

SDL_Event back_key() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  return e;
}

// The intro, the main menu left at rest for 40 s, then the Back key, which on the main menu
// is its quit button: the app ends once the button's wiggle has settled.
TEST_F(IdleLoopTest, AtRestTheLoopSleepsAndTheRuntimeSeesTheFramesOfAStepEveryFrame) {
  SimulatedTime time;
  const double back_at_s = 45.0 + 0.3 / 60;  // between two steps' due times
  time.at(back_at_s, back_key());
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

  // The Back key came between the due times of two steps: the later one takes it.
  const long back_frame = static_cast<long>(back_at_s * 60 + 0.5) + 1;
  const std::vector<std::string> expected = stepped(back_frame + 1000, back_frame);
  EXPECT_EQ(doings.lines, expected);
  ASSERT_FALSE(expected.empty());
  EXPECT_NE(std::find(expected.begin(), expected.end(),
                      std::to_string(back_frame) + " sound snd_button 0"),
            expected.end())
      << "the quit button is pressed in the frame after the key came";

  // Nothing came late: each step that did anything began at its due time (within the
  // millisecond a wait is rounded up to), and none began early.
  const FrontEndStats& st = front->stats();
  for (const auto& [frame, at] : doings.ran_at) EXPECT_GE(at, time.due(frame)) << frame;
  for (const std::string& line : doings.lines) {
    const long frame = std::stol(line);
    if (frame == 0) continue;
    EXPECT_LE(doings.ran_at.at(frame), time.due(frame) + 1000) << line;
  }
  // At rest from 15 s on (the intro and the main menu's arrival long over): about one wait a
  // second instead of sixty, no draw, every step run.
  const long rest_from = 15 * 60, rest_to = back_frame - 1;
  const long waits = time.waits_between(15, back_at_s);
  std::cout << "at rest on the main menu, per 15 s: "
            << 15.0 * 60 * waits / static_cast<double>(rest_to - rest_from) << " waits, "
            << "900 steps; in all " << st.steps << " steps, " << st.slept_steps
            << " of them slept through, " << st.waits << " waits, " << st.draws << " draws\n";
  EXPECT_LE(waits, 2 + (rest_to - rest_from) / FrontEnd::longest_sleep);
  EXPECT_EQ(std::count_if(doings.presents.begin(), doings.presents.end(),
                          [&](long step) { return step > rest_from && step < back_frame; }),
            0);
  EXPECT_GE(st.slept_steps, rest_to - rest_from);
  EXPECT_EQ(front->dropped_steps(), 0u);
}

}  // namespace
}  // namespace wg
