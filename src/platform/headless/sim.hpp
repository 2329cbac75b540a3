// The scenario runner: runs the app's components, screen data and frame loop headless, from
// a script of pointer and advert events, and prints a trace of what a person would see or hear.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "content/screen_data.hpp"
#include "runtime/kind_registry.hpp"

namespace wg {

struct SimOptions {
  std::filesystem::path data;
  std::optional<std::string> start;
  std::optional<unsigned long> seed;
  long frames = 0;
  bool android = false;
  std::string script;    // a file, or "-" / empty for standard input
  bool help = false;     // -h, --help: print the usage text and stop; the rest is left unset
  bool version = false;  // --version: print the version and stop; the rest is left unset
};

// Options of a tool built on the runner, beside the runner's own: called with an option the
// runner does not know and a way to take its value (the one after '=', else the next
// argument); returns false for one it does not know either.
using ExtraOptions =
    std::function<bool(const std::string& option, const std::function<std::string()>& value)>;

// Parses the command line; throws std::runtime_error with a message for a bad one.
SimOptions parse_sim_args(int argc, const char* const* argv, const ExtraOptions& extra = {});

// An option a tool adds through ExtraOptions, as its usage text shows it.
struct ToolOption {
  std::string name;   // "--out"
  std::string value;  // "FILE.png"; empty for a flag
  std::string text;   // what it does
};

// The option list of the usage text that --help prints: the script, the runner's options, a
// tool's own, then --help and --version, each with what it does.
std::string sim_option_help(const std::vector<ToolOption>& tool = {});

// Runs one scenario on loaded data. Returns the exit status (0, or 2 with a message on err).
int run_sim(const ScreenData& data, KindRegistry& kinds, const SimOptions& options,
            std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace wg
