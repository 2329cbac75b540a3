// The scenario runner's platform: every seam writes what it is asked to do to the trace.
#pragma once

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

}  // namespace wg
