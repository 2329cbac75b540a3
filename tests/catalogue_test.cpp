// The catalogue: every screen by name, the screen order, and the 23 menu entries.
#include "content/catalogue.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/headless/script.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

using test::run;
using test::source_assets;

TEST(Catalogue, EveryScreenOpensByNameAndNoOtherNameDoes) {
  const auto& screens = source_assets().screens().all();
  ASSERT_EQ(screens.size(), 1u + 4u + 566u + 676u);
  for (const auto& s : screens) {
    auto r = run({"--start", s.name, "--frames", "0"}, "");
    ASSERT_EQ(r.status, 0) << s.name << ": " << r.err;
    ASSERT_EQ(r.lines().front(), "0 open " + s.name);
  }
  for (const char* bad : {"rmquizeasy07", "rmquizeasy0", "rmquizeasy339", "rmquizhard-1",
                          "RM_MAIN_MENU", "rm_main_menu ", "rmthreewords54", ""}) {
    auto r = run({"--start", bad}, "");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find(std::string("no screen is named '") + bad + "'"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Catalogue, ScreenOrderIsIntroMenusLearnRunsThenBothTracks) {
  const auto& all = source_assets().screens().all();
  std::vector<std::string> head;
  for (std::size_t i = 0; i < 6; ++i) head.push_back(all[i].name);
  EXPECT_EQ(head, (std::vector<std::string>{"rm_intro", "rm_main_menu", "rm_learn_menu",
                                            "rm_animals_menu", "rm_quiz_menu", "rmthreewords1"}));
  EXPECT_EQ(all[5 + 566].name, "rmquizeasy1");
  EXPECT_EQ(all[5 + 566 + 337].name, "rmquizeasy338");
  EXPECT_EQ(all[5 + 566 + 338].name, "rmquizhard1");
  EXPECT_EQ(all.back().name, "rmquizhard338");
  // Entry screens begin their runs, in menu order.
  std::size_t at = 5;
  for (const auto& run : Catalogue::learn_runs()) {
    EXPECT_EQ(all[at].name, run.entry);
    at += static_cast<std::size_t>(run.count);
  }
  EXPECT_EQ(at, 5u + 566u);
  EXPECT_TRUE(source_assets().screens().find("rm_chair"));
  EXPECT_TRUE(source_assets().screens().find("rm_cls_chair"));
}

// Each of the 23 entries opens its target 4 frames after a tap, with a click at priority 1.
TEST(MenuButton, EveryEntryLeadsToItsTarget) {
  int entries = 0;
  for (const auto& menu : source_assets().menus.menus) {
    for (const auto& e : menu.entries) {
      ++entries;
      auto r =
          run({"--start", menu.screen, "--frames", "20"}, "10 tap @menu_button:" + e.target + "\n");
      ASSERT_EQ(r.status, 0) << r.err;
      auto lines = test::without_adverts(r.lines());
      lines.resize(std::min<std::size_t>(lines.size(), 3));  // a learn screen's card speaks later
      EXPECT_EQ(lines, (std::vector<std::string>{"0 open " + menu.screen, "10 sound snd_button 1",
                                                 "14 open " + e.target}))
          << e.entry;
    }
  }
  EXPECT_EQ(entries, 23);
}

TEST(Runner, IntroThenMainMenuThenLearnMenu) {
  auto r = run({"--frames", "151"}, "");
  EXPECT_EQ(test::without_adverts(r.lines()),
            (std::vector<std::string>{"0 open rm_intro", "150 open rm_main_menu"}));
  r = run({"--frames", "170"}, "160 tap @menu_button:rm_learn_menu\n");
  EXPECT_EQ(test::without_adverts(r.lines()).back(), "164 open rm_learn_menu");
}

TEST(Runner, BadScriptLinesExitTwoWithTheLineNumber) {
  const std::pair<std::string, std::string> cases[] = {
      {"0 tap 1,1\n", "line 1: only ad-loaded may stand at frame 0"},
      {"5 tap 1,1\n4 tap 1,1\n", "line 2: frames must not decrease"},
      {"5 jump 1,1\n", "line 1: unknown verb 'jump'"},
      {"# c\n5 tap 1;1\n", "line 2: target '1;1' is neither"},
      {"5 notify [1]\n", "line 1: notify needs a JSON object"},
      {"5 ad-loaded maybe\n", "line 1: ad-loaded takes true or false"},
      {"5 tap @nothing_here\n", "line 1: no component matches 'nothing_here#0'"},
      {"x tap 1,1\n", "line 1: 'x' is not a frame number"},
      // Frames are bounded, so that no script runs for ever or counts past a long.
      {"10000000 dump\n", ""},
      {"10000001 dump\n",
       "line 1: frame 10000001 is beyond the last frame a run may reach, 10000000"},
      {"9223372036854775807 dump\n", "line 1: frame 9223372036854775807 is beyond the last"},
      {"5 dump\n99999999999999999999 dump\n", "line 2: frame 99999999999999999999 is beyond"},
      {"-9223372036854775809 dump\n", "line 1: frame -9223372036854775809 is beyond"},
      // A NUL would cut the line wherever it is printed.
      {std::string("5 du\0mp\n", 8), "line 1: a NUL byte"},
      {std::string("# \0\n", 4), "line 1: a NUL byte"},
      {std::string(8, '\0'), "line 1: a NUL byte"},
      // A script is read to 16 MiB and no further (standard input fed from /dev/zero).
      {std::string(max_script_bytes, '\n'), ""},
      {std::string(max_script_bytes + 1, '\n'), "the script holds more than 16 MiB"},
      {std::string(max_script_bytes + 1, '\0'), "the script holds more than 16 MiB"},
  };
  for (const auto& [script, message] : cases) {
    const std::string shown = script.substr(0, 40);
    if (message.empty()) {  // the bound itself, read but not run
      std::istringstream in(script);
      EXPECT_NO_THROW(parse_script(in)) << shown;
      continue;
    }
    auto r = run({}, script);
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_NE(r.err.find(message), std::string::npos) << shown << " -> " << r.err;
    EXPECT_EQ(r.err.find('\0'), std::string::npos) << shown;
  }
  auto r = run({"--frames", "ten"}, "");
  EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace wg
