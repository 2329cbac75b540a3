// The app with its measuring probe, for the scripts in bench/: the same program as
// `wordgarden`, plus what bench_probe.hpp describes. WORDGARDEN_BENCH=1 turns the probe on;
// without it this is the plain app.
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/app_main.hpp"
#include "app/app_probe.hpp"
#include "bench_probe.hpp"

namespace {

class Probe : public wg::AppProbe {
 public:
  explicit Probe(wg::BenchSettings settings) : settings_(std::move(settings)) {}
  std::optional<std::string> start() const override { return settings_.start; }
  std::optional<wg::WindowSize> window_size() const override { return settings_.window; }
  wg::SoundPlayer& attach(const wg::ScreenList& screens, wg::MixerSoundPlayer& sound) override {
    probe_.emplace(settings_, screens, std::cerr);
    probe_->watch_sound(sound);
    return probe_->sound();
  }
  wg::LoopObserver* observer() override { return &*probe_; }
  void report(const wg::FrontEnd& front) override { probe_->report(front); }

 private:
  wg::BenchSettings settings_;
  std::optional<wg::BenchProbe> probe_;
};

}  // namespace

int main(int, char**) {
  wg::BenchSettings settings;
  try {
    settings = wg::read_bench_settings([](const char* name) { return std::getenv(name); });
  } catch (const std::exception& e) {
    std::cerr << "wordgarden: " << e.what() << '\n';
    return 1;
  }
  if (!settings.on) return wg::app_main(nullptr);
  Probe probe(settings);
  return wg::app_main(&probe);
}
