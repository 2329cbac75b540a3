// wordgarden-shot: runs the app headless for some frames, optionally driven by a scenario
// script, and saves what the screen shows then as a PNG, drawn by the app's own painter on a
// software renderer.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/headless/sim.hpp"

namespace wg {

struct ShotOptions {
  SimOptions run;  // its script: empty for none, "-" for standard input
  std::filesystem::path out;
  int width = 0;  // 0: the design space's own size
  int height = 0;
};

// Throws std::runtime_error with a message for a bad command line.
ShotOptions parse_shot_args(int argc, const char* const* argv);

// The whole program; returns the exit status (0, or 2 with a message on err). Only --help and
// --version print on out.
int shot_main(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err);

}  // namespace wg
