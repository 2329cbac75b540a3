// Runs scenario files: a script for the runner with its expected trace lines beside it.
//   # args: --start rmthreewords1 --frames 300    command-line arguments of the run
//   # exact [VERB...]                             the trace (only its lines of these verbs,
//                                                 e.g. "open sound") must be exactly the > lines
//   # exit: 2                                     expected exit status (default 0)
//   # stderr: TEXT                                text the error output must contain
//   100 tap @letter_tile                          script lines, passed to the runner
//   > 4 sound snd_cat 0                           expected trace lines, in this order
//   !> 100 sound snd_alphabet_c 1                 a line that must not appear
#pragma once

#include <string>
#include <vector>

#include "app/app_data.hpp"

namespace wg::test {

// The assets of the source tree, loaded once for all tests.
AppData& source_assets();

struct SimResult {
  int status = 0;
  std::string out;
  std::string err;
  std::vector<std::string> lines() const;
};

// Runs the runner in-process on the source assets with these arguments and script text.
SimResult run(const std::vector<std::string>& args, const std::string& script);

// The trace without the advertising service's lines and the debug log.
std::vector<std::string> without_adverts(const std::vector<std::string>& lines);

// Checks a scenario file; returns an empty string when it passes, else what went wrong.
std::string check_scenario(const std::string& path);

}  // namespace wg::test
