// The scenario runner's platform: every seam writes what it is asked to do to the trace.
#pragma once

#include <optional>
#include <random>
#include <string>

#include "platform/headless/trace.hpp"
#include "runtime/platform.hpp"

namespace wg {

class RecordingSound : public SoundPlayer {
 public:
  explicit RecordingSound(Trace& t) : trace_(t) {}
  void play(std::string_view name, int priority) override;
  void stop_all() override;

 private:
  Trace& trace_;
};

class RecordingUrls : public UrlOpener {
 public:
  explicit RecordingUrls(Trace& t) : trace_(t) {}
  void open(std::string_view url) override;

 private:
  Trace& trace_;
};

class RecordingLog : public Log {
 public:
  explicit RecordingLog(Trace& t) : trace_(t) {}
  void line(std::string_view text) override;

 private:
  Trace& trace_;
};

// A Mersenne twister with an unbiased draw. With a fixed seed, every reseed "from the clock"
// reseeds from that seed instead, so that runs repeat.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::optional<unsigned long> seed) : seed_(seed) { reseed_from_clock(); }
  void reseed_from_clock() override;
  int uniform(int lo, int hi) override;

 private:
  std::optional<unsigned long> seed_;
  std::mt19937 engine_;
};

}  // namespace wg
