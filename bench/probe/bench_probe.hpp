// The app's benchmark mode, for the measuring scripts in bench/ and nothing else. Off unless
// WORDGARDEN_BENCH=1; then it may pick the first screen, tour every screen, end the app after
// a number of steps, and it reports on standard error:
//   wordgarden-bench first-frame unix_ns=N           when the first frame is presented
//   wordgarden-bench steps=N draws=N ...             one line of figures at the end
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/loop_observer.hpp"
#include "runtime/platform.hpp"

namespace wg {

class FrontEnd;
class MixerSoundPlayer;
class ScreenList;

struct BenchSettings {
  bool on = false;
  std::optional<std::string> start;  // WORDGARDEN_BENCH_START: the first screen's name
  long steps = 0;                    // WORDGARDEN_BENCH_STEPS: end after this many; 0 never
  long mark = 0;                     // WORDGARDEN_BENCH_MARK: CPU is also counted from here
  long tour = 0;  // WORDGARDEN_BENCH_TOUR: open every screen in order for this many steps each
  std::optional<WindowSize> window;  // WORDGARDEN_BENCH_WINDOW=WxH: the window's first size
};

// Reads the settings through `get` (getenv in the app); throws std::runtime_error naming the
// variable when a value is not a whole number (or WxH for the window) or the others are set
// without WORDGARDEN_BENCH=1.
BenchSettings read_bench_settings(const std::function<const char*(const char*)>& get);

// The figures of one run of the window loop, from its presents. Every present after the
// first that shows a changed screen on the same screen as the one before is a frame in
// motion; it is late when it is presented more than one frame at 60 Hz (16.7 ms) after its
// step fell due, that is after the next step's picture should have been up. Gaps are the
// intervals between two frames in motion one or two steps apart; a gap of two steps is a
// picture never shown. The first present after a screen opened is timed on its own, from its
// step to the present: the cost of a screen change as it is seen.
struct PresentStats {
  long draws = 0;
  long frames = 0;
  long late = 0;
  long skipped = 0;
  long long_gaps = 0;  // gaps over 16.7 ms
  std::vector<double> latency_ms;
  std::vector<double> gaps_ms;
  std::vector<double> open_ms;
  std::vector<double> draw_ms;     // drawing into the renderer, every present
  std::vector<double> present_ms;  // handing the picture over, every present
};

class PresentTimes {
 public:
  explicit PresentTimes(std::uint64_t ticks_per_second) : frequency_(ticks_per_second) {}
  void add(const Presented& p);
  const PresentStats& stats() const { return stats_; }

 private:
  double ms(std::uint64_t ticks) const { return static_cast<double>(ticks) * 1000.0 / frequency_; }

  std::uint64_t frequency_;
  PresentStats stats_;
  std::optional<Presented> last_;
};

// Hands each sound on to the app's player and times the call: a clip's first play decodes it.
class TimedSound : public SoundPlayer {
 public:
  explicit TimedSound(SoundPlayer& inner) : inner_(inner) {}
  void play(std::string_view name, int priority) override;
  void stop_all() override { inner_.stop_all(); }
  const std::vector<double>& play_ms() const { return play_ms_; }

 private:
  SoundPlayer& inner_;
  std::vector<double> play_ms_;
};

class BenchProbe : public LoopObserver {
 public:
  BenchProbe(BenchSettings settings, const ScreenList& screens, std::ostream& out);
  ~BenchProbe() override;
  BenchProbe(const BenchProbe&) = delete;
  BenchProbe& operator=(const BenchProbe&) = delete;

  // Watches the mixer's output buffers and times every sound played through sound().
  void watch_sound(MixerSoundPlayer& sound);
  SoundPlayer& sound() { return *timed_; }

  void on_step(Runtime& rt) override;
  void on_present(const Presented& p) override;
  // The steps before the next one in which it opens a screen, ends the app or reads the CPU.
  long frames_idle() const override;

  // The closing line of figures.
  void report(const FrontEnd& front);

 private:
  static void post_mix(void* self, std::uint8_t* stream, int len);

  BenchSettings settings_;
  const ScreenList& screens_;
  std::ostream& out_;
  PresentTimes presents_;
  long steps_ = 0;
  long toured_ = -1;  // the index of the screen the tour opened last
  // Each screen change of the tour as the screen opened and its time, to name the slowest.
  std::vector<std::pair<double, std::string>> opens_;
  double cpu_at_mark_ = -1;
  const MixerSoundPlayer* sound_ = nullptr;
  std::optional<TimedSound> timed_;
  std::atomic<int> mix_bytes_{0};
  std::atomic<long> mixes_{0};
  std::atomic<std::uint64_t> last_mix_ticks_{0}, run_ticks_{0};
  std::atomic<long> runs_{0};  // intervals between blocks mixed one after the other
};

}  // namespace wg
