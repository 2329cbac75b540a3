#include "platform/headless/recording_platform.hpp"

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

}  // namespace wg
