#include "platform/headless/recording_platform.hpp"

#include <chrono>

namespace wg {

void RecordingSound::play(std::string_view name, int priority) {
  trace_.line("sound " + std::string(name) + ' ' + std::to_string(priority));
}

void RecordingSound::stop_all() {
  trace_.line("stop-sounds");
}

void RecordingUrls::open(std::string_view url) {
  trace_.line("url " + std::string(url));
}

void RecordingLog::line(std::string_view text) {
  trace_.line("log " + std::string(text));
}

void SeededRandom::reseed_from_clock() {
  if (seed_) {
    engine_.seed(static_cast<std::mt19937::result_type>(*seed_));
  } else {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
               std::chrono::system_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::mt19937::result_type>(now));
  }
}

int SeededRandom::uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

}  // namespace wg
