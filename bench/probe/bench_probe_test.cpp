// The app's benchmark mode: its settings from the environment, the steps it leaves idle, and how
// presents are counted as frames in motion, late frames, pictures never shown and screen
// changes.
#include "bench_probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace wg {
namespace {

BenchSettings read(const std::map<std::string, std::string>& env) {
  return read_bench_settings([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(BenchSettings, OffUnlessAskedFor) {
  EXPECT_FALSE(read({}).on);
  EXPECT_FALSE(read({{"WORDGARDEN_BENCH", "0"}}).on);
  EXPECT_FALSE(read({{"WORDGARDEN_BENCH", ""}}).on);
}

TEST(BenchSettings, ReadsEveryValue) {
  const BenchSettings s = read({{"WORDGARDEN_BENCH", "1"},
                                {"WORDGARDEN_BENCH_START", "rmsixwords1"},
                                {"WORDGARDEN_BENCH_STEPS", "1500"},
                                {"WORDGARDEN_BENCH_MARK", "600"},
                                {"WORDGARDEN_BENCH_TOUR", "5"},
                                {"WORDGARDEN_BENCH_WINDOW", "3840x2160"}});
  EXPECT_TRUE(s.on);
  EXPECT_EQ(s.start, "rmsixwords1");
  EXPECT_EQ(s.steps, 1500);
  EXPECT_EQ(s.mark, 600);
  EXPECT_EQ(s.tour, 5);
  ASSERT_TRUE(s.window);
  EXPECT_EQ(s.window->w, 3840);
  EXPECT_EQ(s.window->h, 2160);
  EXPECT_FALSE(read({{"WORDGARDEN_BENCH", "1"}}).window);
}

// The steps the probe says it does nothing in, so that the loop may sleep through them: none
// up to a step in which it opens a screen, ends the app or reads the CPU.
TEST(BenchProbe, IsIdleUpToEachStepInWhichItActs) {
  struct Case {
    long tour, mark, steps;
    std::vector<long> acts;  // the steps it acts in, up to the first after 30
  };
  const Case cases[] = {
      {0, 0, 0, {}},
      {0, 0, 12, {12}},
      {0, 7, 20, {7, 20}},
      {5, 0, 0, {1, 6, 11, 16, 21, 26, 31}},
      {5, 8, 23, {1, 6, 8, 11, 16, 21, 23}},
  };
  std::ostringstream out;
  Trace trace(out);
  RecordingSound sound(trace);
  RecordingUrls urls(trace);
  RecordingLog log(trace);
  RecordingAds ads(trace);
  SeededRandom random(1);
  KindRegistry kinds;
  ScreenList screens;
  for (int i = 0; i < 40; ++i) screens.add({"s" + std::to_string(i), {}});
  for (const Case& c : cases) {
    BenchSettings s;
    s.tour = c.tour;
    s.mark = c.mark;
    s.steps = c.steps;
    BenchProbe probe(s, screens, out);
    Runtime rt(screens, kinds, Platform{sound, random, urls, ads, log, false}, 1600, 1000);
    rt.start();
    for (long n = 1; n <= 30 && !rt.ended(); ++n) {
      const auto next = std::find_if(c.acts.begin(), c.acts.end(), [&](long a) { return a >= n; });
      const long expected = next == c.acts.end() ? idle_for_ever : *next - n;
      EXPECT_EQ(probe.frames_idle(), expected) << "tour " << c.tour << ", before step " << n;
      rt.begin_frame();
      probe.on_step(rt);
      rt.end_frame();
    }
  }
}

TEST(BenchSettings, BadValuesAreRefusedNamingTheVariable) {
  const std::map<std::string, std::string> bad[] = {
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_STEPS", "ten"}},
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_STEPS", "-5"}},
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_TOUR", "2.5"}},
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_MARK", ""}},
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_WINDOW", "2560"}},
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_WINDOW", "2560x"}},
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_WINDOW", "0x100"}},
      {{"WORDGARDEN_BENCH", "1"}, {"WORDGARDEN_BENCH_WINDOW", "100000x100"}},
      // Without the switch itself, a benchmark setting is a mistake, not silently ignored.
      {{"WORDGARDEN_BENCH_STEPS", "10"}},
  };
  for (const auto& env : bad) {
    const std::string name = std::prev(env.end())->first;
    try {
      read(env);
      ADD_FAILURE() << name << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

// Presents on a counter of 1000 ticks a second, so that ticks are milliseconds.
class Presents : public testing::Test {
 protected:
  void add(double at_ms, double due_ms, long step, bool scene = true, bool opened = false) {
    const auto at = static_cast<std::uint64_t>(at_ms), due = static_cast<std::uint64_t>(due_ms);
    times.add({at, due, due, at, step, scene, opened});
  }
  PresentTimes times{1000};
};

TEST_F(Presents, TheFirstPresentIsTheStartNotAFrame) {
  add(100, 90, 0);
  EXPECT_EQ(times.stats().draws, 1);
  EXPECT_EQ(times.stats().frames, 0);
  EXPECT_TRUE(times.stats().open_ms.empty());
}

TEST_F(Presents, AFrameIsLateOnlyWhenShownMoreThanAFrameAfterItsStepFellDue) {
  add(10, 0, 0);
  add(27, 17, 1);  // 10 ms after its step
  add(50, 33, 2);  // 17 ms: late
  add(66, 50, 3);  // 16 ms: in time, though 16 ms after the frame before
  const PresentStats& s = times.stats();
  EXPECT_EQ(s.frames, 3);
  EXPECT_EQ(s.late, 1);
  EXPECT_EQ(s.gaps_ms, (std::vector<double>{17, 23, 16}));
  EXPECT_EQ(s.long_gaps, 2);
  EXPECT_EQ(s.skipped, 0);
}

TEST_F(Presents, TwoStepsBetweenFramesInMotionIsAPictureNeverShown) {
  add(10, 0, 0);
  add(27, 17, 1);
  add(60, 50, 3);
  EXPECT_EQ(times.stats().skipped, 1);
  EXPECT_EQ(times.stats().gaps_ms.size(), 2u);
}

TEST_F(Presents, AfterARestTheNextChangeStartsNewMotion) {
  add(10, 0, 0);
  add(27, 17, 1);
  add(400, 390, 23);         // the screen was at rest in between
  add(420, 410, 24, false);  // the overlay alone
  add(437, 427, 25);         // after a present that was not the screen's
  EXPECT_EQ(times.stats().frames, 3);
  EXPECT_EQ(times.stats().gaps_ms.size(), 1u);
  EXPECT_EQ(times.stats().skipped, 0);
}

TEST_F(Presents, TheFirstFrameOfANewScreenIsTimedApart) {
  add(10, 0, 0);
  add(60, 17, 1, true, true);  // prewarm and draw of the new screen: 43 ms
  add(77, 33, 2);
  const PresentStats& s = times.stats();
  EXPECT_EQ(s.open_ms, (std::vector<double>{43}));
  EXPECT_EQ(s.frames, 1);
  EXPECT_EQ(s.late, 1);
}

}  // namespace
}  // namespace wg
