// Opens web addresses with the system's own handler (a browser, the store app), never through
// a shell. On the Linux desktop it starts xdg-open itself and watches it end, so that an
// opener that is missing or fails is said on the log, without holding up the frame loop.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform.hpp"

namespace wg {

// The process's environment as it is now (NAME=VALUE each), to hand on to the system's
// opener: taken before the app sets variables meant for its own libraries only.
std::vector<std::string> current_environment();

class SdlUrlOpener : public UrlOpener {
 public:
  // Says on `log` when an address cannot be opened. `environment` is the opener's.
  SdlUrlOpener(Log& log, std::vector<std::string> environment);
  ~SdlUrlOpener() override;
  SdlUrlOpener(const SdlUrlOpener&) = delete;
  SdlUrlOpener& operator=(const SdlUrlOpener&) = delete;

  void open(std::string_view url) override;

  // Waits up to `limit` until every opener started has ended and been reported; true if they
  // all have. For tests: the app never waits.
  bool wait_for_openers(std::chrono::milliseconds limit);

 private:
  struct Watch;  // what the threads watching openers share with this object
  std::shared_ptr<Watch> watch_;
  std::vector<std::string> environment_;
};

}  // namespace wg
