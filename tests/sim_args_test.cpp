// The runner's command line, and options a tool adds to it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

#include "app/sim_main.hpp"
#include "app/version.hpp"
#include "platform/headless/sim.hpp"

namespace wg {
namespace {

std::string refusal(std::vector<const char*> argv, const ExtraOptions& extra = {}) {
  argv.insert(argv.begin(), "wordgarden-sim");
  try {
    parse_sim_args(static_cast<int>(argv.size()), argv.data(), extra);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(SimArgs, ReadsEveryOptionAndTheScript) {
  const char* argv[] = {"wordgarden-sim", "--data", "d",        "--start", "rm_main_menu",
                        "--seed",         "7",      "--frames", "20",      "--android",
                        "s.txt"};
  const SimOptions o = parse_sim_args(11, argv);
  EXPECT_EQ(o.data, "d");
  EXPECT_EQ(o.start, "rm_main_menu");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.frames, 20);
  EXPECT_TRUE(o.android);
  EXPECT_EQ(o.script, "s.txt");
}

TEST(SimArgs, RefusesBadCommandLines) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "--frames must not be negative"},
      {{"--frames", "ten"}, "--frames"},
      {{"a.txt", "b.txt"}, "only one script may be given"},
      {{"--out", "x.png"}, "unknown option '--out'"},
      {{"--seed"}, "--seed needs a value"},
      {{"--frames="}, "--frames needs a value"},
      {{"--frames", "0x10"}, "--frames needs a whole number, not '0x10'"},
      {{"--frames", "9223372036854775808"}, "--frames must be at most 10000000"},
      {{"--frames", "9223372036854775807"}, "--frames must be at most 10000000"},
      {{"--frames", "10000001"}, "--frames must be at most 10000000"},
      {{"--frames", "-99999999999999999999"}, "--frames must not be negative"},
      {{"--seed", "-1"}, "--seed needs a whole number, not '-1'"},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"--frames", "x", "--frames", "1"}, "--frames needs a whole number, not 'x'"},
      {{"-", "a.txt"}, "only one script may be given"},
      {{"-1"}, "unknown option '-1'"},
      {{"--", "a.txt"}, "unknown option '--'"},
  };
  for (const auto& [argv, message] : cases) {
    const auto got = refusal(argv);
    EXPECT_NE(got.find(message), std::string::npos) << argv[0] << ": got '" << got << "'";
  }
}

TEST(SimArgs, ReadsValuesInEveryFormTheRunnerTakes) {
  struct Case {
    std::vector<const char*> argv;
    long frames;
    const char* start;  // nullptr: none
    const char* script;
  };
  const Case cases[] = {
      {{"--frames=5", "-"}, 5, nullptr, "-"},
      {{"--frames", "010"}, 10, nullptr, ""},  // decimal digits, never octal
      {{"--frames", "1", "--frames", "2"}, 2, nullptr, ""},
      {{"--start", "--frames", "s.txt"}, 0, "--frames", "s.txt"},  // a value is taken as it is
      {{"--start", "-", "s.txt"}, 0, "-", "s.txt"},
      {{"--start=rm_main_menu", "--android"}, 0, "rm_main_menu", ""},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = c.argv;
    argv.insert(argv.begin(), "wordgarden-sim");
    const SimOptions o = parse_sim_args(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(o.frames, c.frames) << c.argv[0];
    EXPECT_EQ(o.start, c.start ? std::optional<std::string>(c.start) : std::nullopt) << c.argv[0];
    EXPECT_EQ(o.script, c.script) << c.argv[0];
  }
}

TEST(SimArgs, HelpAndVersionStopTheReading) {
  const std::vector<const char*> cases[] = {
      {"--help"},
      {"-h", "--frames", "ten", "--bogus"},
      {"--version", "a.txt", "b.txt"},
  };
  for (const auto& args : cases) {
    std::vector<const char*> argv = args;
    argv.insert(argv.begin(), "wordgarden-sim");
    const SimOptions o = parse_sim_args(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(o.help, std::string(args[0]) != "--version") << args[0];
    EXPECT_EQ(o.version, std::string(args[0]) == "--version") << args[0];
  }
}

TEST(SimMain, HelpAndVersionPrintOnStandardOutputBeforeAnyDataIsRead) {
  const std::pair<const char*, std::string> cases[] = {
      {"--help", "usage: wordgarden-sim [--data DIR]"},
      {"--version", std::string("wordgarden-sim ") + version() + "\n"},
  };
  for (const auto& [option, start] : cases) {
    const char* argv[] = {"wordgarden-sim", "--data", "/nonexistent/wordgarden", option};
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(sim_main(4, argv, in, out, err), 0) << option << ": " << err.str();
    EXPECT_EQ(out.str().rfind(start, 0), 0u) << option << ": " << out.str();
    EXPECT_EQ(err.str(), "") << option;
  }
}

TEST(SimArgs, TheLastFrameAllowedIsTenMillion) {
  const char* argv[] = {"wordgarden-sim", "--frames", "10000000"};
  EXPECT_EQ(parse_sim_args(3, argv).frames, 10'000'000);
}

// A script that is no readable file is refused with the system's reason, before any frame.
TEST(SimMain, AScriptThatCannotBeReadExitsTwoWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "cannot read script '/': Is a directory"},
      {"/nonexistent/script.txt", "cannot read script '/nonexistent/script.txt': No such file"},
      {"/dev/zero", "the script holds more than 16 MiB"},
      {"/dev/null", ""},
  };
  for (const auto& [path, message] : cases) {
    const char* argv[] = {"wordgarden-sim", "--data", WG_SOURCE_DIR "/assets",
                          "--frames",       "1",      path};
    std::istringstream in;
    std::ostringstream out, err;
    const int status = sim_main(6, argv, in, out, err);
    if (*message == '\0') {
      EXPECT_EQ(status, 0) << path << ": " << err.str();
      continue;
    }
    EXPECT_EQ(status, 2) << path;
    EXPECT_NE(err.str().find(message), std::string::npos) << path << ": " << err.str();
    EXPECT_EQ(out.str(), "") << path;
  }
}

TEST(SimArgs, AToolsOwnOptionsTakeTheirValues) {
  std::string out;
  const ExtraOptions extra = [&](const std::string& option, const auto& value) {
    if (option != "--out") return false;
    out = value();
    return true;
  };
  EXPECT_EQ(refusal({"--out", "x.png", "--frames", "3"}, extra), "");
  EXPECT_EQ(out, "x.png");
  EXPECT_EQ(refusal({"--out"}, extra), "--out needs a value");
  EXPECT_EQ(refusal({"--width", "3"}, extra), "unknown option '--width'");
}

TEST(SimArgs, AToolsOwnOptionTakesItsValueAfterAnEqualsSign) {
  std::string out;
  bool flag = false;
  const ExtraOptions extra = [&](const std::string& option, const auto& value) {
    if (option == "--out")
      out = value();
    else if (option == "--flag")
      flag = true;
    else
      return false;
    return true;
  };
  const char* argv[] = {"wordgarden-shot", "--out=x.png", "s.txt", "--flag"};
  const SimOptions o = parse_sim_args(4, argv, extra);
  EXPECT_EQ(out, "x.png");
  EXPECT_TRUE(flag);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(refusal({"--out="}, extra), "");
  EXPECT_EQ(out, "");
  EXPECT_EQ(refusal({"--flag=1"}, extra), "--flag takes no value");
  EXPECT_EQ(refusal({"--width=3"}, extra), "unknown option '--width=3'");
}

}  // namespace
}  // namespace wg
