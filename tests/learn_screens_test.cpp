// Every learn screen of the real assets: its tiles, speaker and paging buttons, the sounds they
// can say, its target scale, and a run of its whole reveal in the scenario runner.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "runtime/kind.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

// The target scales other than 1: every six-letter screen and these.
double expected_scale(const std::string& screen) {
  static const std::map<std::string, double> scales = {
      {"rm_garbage_truck", 0.8},    {"rm_front_loader", 0.9},  {"rm_bullock_cart", 0.9},
      {"rm_road_roller", 0.9},      {"rm_first_aid_kit", 0.9}, {"rm_stethoscope", 0.9},
      {"rm_thermometer", 0.9},      {"rm_dragon_fruit", 0.9},  {"rm_ladiesfinger", 0.9},
      {"rm_wild_hippopotamus", 0.9}};
  if (screen.rfind("rmsixwords", 0) == 0) return 0.8;
  auto it = scales.find(screen);
  return it == scales.end() ? 1 : it->second;
}

int growth_frames(double s) {
  return s == 1 ? 67 : s == 0.9 ? 60 : 54;
}

std::string letters_of(const std::string& word) {
  std::string out;
  for (char c : word) {
    if (std::isalpha(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool has_kind(const Screen& s, const std::string& name) {
  for (const auto& p : s.placements) {
    if (p.kind->name() == name) return true;
  }
  return false;
}

TEST(LearnScreens, EachHasItsTilesSpeakerCardAndButtonsAndEverySoundExists) {
  const AppData& data = test::source_assets();
  const auto& rows = data.learn.screens();
  ASSERT_EQ(rows.size(), 566u);
  std::size_t speaker_rows = 0;
  for (const auto& [category, table] : data.learn_tables.speaker_sounds)
    speaker_rows += table.size();
  EXPECT_EQ(speaker_rows, 566u);

  auto sound_exists = [&](const std::string& name) {
    return data.files.ends("sounds/" + name + ".ogg", 0, 0).has_value();
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LearnScreen& row = rows[i];
    const auto id = data.screens().find(row.screen);
    ASSERT_TRUE(id) << row.screen;
    const Screen& screen = data.screens().at(*id);

    std::string tiles;
    int speakers = 0;
    bool tile_after_speaker = false;
    for (const auto& p : screen.placements) {
      const Kind& k = *p.kind;
      if (k.family() == "letter_tile") {
        tiles += k.name().back();
        tile_after_speaker = tile_after_speaker || speakers > 0;
        EXPECT_TRUE(sound_exists(std::string("snd_alphabet_") + k.name().back())) << row.screen;
      } else if (k.family() == "word_speaker") {
        ++speakers;
        EXPECT_EQ(k.name(), "word_speaker:" + row.category) << row.screen;
      } else if (k.family() == "spell_button") {
        ADD_FAILURE() << row.screen << ": a plain spell_button";
      }
    }
    EXPECT_EQ(tiles, letters_of(row.word)) << row.screen;
    EXPECT_EQ(speakers, 1) << row.screen;
    EXPECT_FALSE(tile_after_speaker) << row.screen << ": the speaker stands before a tile";

    const auto said = data.learn_tables.speaker_sounds.at(row.category).find(id->index);
    ASSERT_NE(said, data.learn_tables.speaker_sounds.at(row.category).end()) << row.screen;
    EXPECT_EQ(said->second, row.sound) << row.screen;
    EXPECT_TRUE(sound_exists(row.sound)) << row.screen << ": " << row.sound;
    const auto card = data.learn.card_sounds().find(row.word);
    ASSERT_NE(card, data.learn.card_sounds().end()) << row.screen;
    EXPECT_TRUE(has_kind(screen, "word_card:" + row.word)) << row.screen;
    EXPECT_TRUE(sound_exists(card->second)) << row.screen << ": " << card->second;

    EXPECT_EQ(data.learn_tables.scale_of(*id), expected_scale(row.screen)) << row.screen;

    // Paging within the run of the category or group: the next screen of the order is the
    // run's next row; the first has no previous button and the last no next button.
    const bool first = i == 0 || rows[i - 1].group != row.group;
    const bool last = i + 1 == rows.size() || rows[i + 1].group != row.group;
    EXPECT_EQ(has_kind(screen, "previous_button"), !first) << row.screen;
    EXPECT_EQ(has_kind(screen, "next_button"), !last) << row.screen;
    if (!last) {
      EXPECT_EQ(data.screens().at({id->index + 1}).name, rows[i + 1].screen) << row.screen;
    }
    EXPECT_TRUE(
        has_kind(screen, row.category == "animals" ? "animals_close_button" : "learn_close_button"))
        << row.screen;
  }
}

TEST(LearnScreens, DomesticAndFarmScreensOfTheSameAnimalSayTheSameSound) {
  std::map<std::string, std::string> domestic, farm;
  for (const auto& row : test::source_assets().learn.screens()) {
    if (row.screen.rfind("rm_domestic_", 0) == 0) domestic[row.screen.substr(12)] = row.sound;
    if (row.screen.rfind("rm_farm_", 0) == 0) farm[row.screen.substr(8)] = row.sound;
  }
  int pairs = 0;
  for (const auto& [animal, sound] : farm) {
    auto d = domestic.find(animal);
    if (d == domestic.end()) continue;
    ++pairs;
    EXPECT_EQ(d->second, sound) << animal;
  }
  EXPECT_EQ(pairs, 5);
}

// The trace lines of one kind ("sound", "dump") of a run, without the frame-0 opening.
std::vector<std::string> lines_of(const test::SimResult& r, const std::string& what) {
  std::vector<std::string> out;
  for (const auto& l : r.lines()) {
    if (l.find(' ' + what + ' ') != std::string::npos) out.push_back(l);
  }
  return out;
}

TEST(LearnScreens, EveryRevealRunsToItsEndInTheRunner) {
  const AppData& data = test::source_assets();
  for (const LearnScreen& row : data.learn.screens()) {
    const std::string letters = letters_of(row.word);
    const double s = expected_scale(row.screen);
    const long per = growth_frames(s);
    const long n = static_cast<long>(letters.size());
    const long full = (n + 1) * per;  // the speaker, last of the members, reaches s
    std::ostringstream script;
    script << full - 1 << " dump\n" << full << " dump\n";
    const test::SimResult r = test::run({"--start", row.screen}, script.str());
    ASSERT_EQ(r.status, 0) << row.screen << ": " << r.err;

    std::vector<std::string> sounds = {"4 sound " + data.learn.card_sounds().at(row.word) + " 0"};
    for (long k = 0; k < n; ++k) {
      sounds.push_back(std::to_string(k * per + 34) + " sound snd_alphabet_" + letters[k] + " 1");
    }
    sounds.push_back(std::to_string(n * per + 34) + " sound " + row.sound + " 1");
    EXPECT_EQ(lines_of(r, "sound"), sounds) << row.screen;

    // Dump fields: frame, "dump", kind, x, y, xscale, yscale, depth.
    int members = 0;
    for (const auto& l : lines_of(r, "dump")) {
      std::istringstream in(l);
      long frame;
      std::string dump, kind, x, y;
      double xs, ys;
      in >> frame >> dump >> kind >> x >> y >> xs >> ys;
      const bool speaker = kind.rfind("word_speaker:", 0) == 0;
      if (!speaker && kind.rfind("letter_tile:", 0) != 0) continue;
      ++members;
      const bool grown = frame == full || !speaker;
      EXPECT_EQ(xs == s && ys == s, grown) << row.screen << ": " << l;
    }
    EXPECT_EQ(members, 2 * (n + 1)) << row.screen;
  }
}

}  // namespace
}  // namespace wg
