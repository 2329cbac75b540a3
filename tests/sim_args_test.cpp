// The runner's command line, and options a tool adds to it.
#include <gtest/gtest.h>

#include <vector>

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
  };
  for (const auto& [argv, message] : cases) {
    const auto got = refusal(argv);
    EXPECT_NE(got.find(message), std::string::npos) << argv[0] << ": got '" << got << "'";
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

}  // namespace
}  // namespace wg
