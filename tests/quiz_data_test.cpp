// The quiz data: the screen check and the content loader refuse what a child could not finish,
// and the real word lists and screens keep the rules of both tracks; every one of the 676
// quiz screens is solved by dragging in the runner and moves on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/catalogue.hpp"
#include "content/folder_files.hpp"
#include "content/load_error.hpp"
#include "content/memory_files.hpp"
#include "content/quiz_content.hpp"
#include "load_error_of.hpp"
#include "quiz/quiz_kinds.hpp"
#include "runtime/component.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

using test::load_error;

struct Item {
  const char* kind;
  double x, y;
};

struct ScreenCase {
  const char* what;
  const char* screen;
  std::vector<Item> items;
  const char* message;  // empty: accepted
};

TEST(QuizScreenCheck, RefusesScreensThatCannotBeFinishedAndAcceptsTheRest) {
  const ScreenCase cases[] = {
      {"a quiz screen with pieces only",
       "rmquizeasy1",
       {{"quiz_piece:easy:a", 300, 800}},
       "s.json: screen 'rmquizeasy1': a quiz screen must hold slots"},
      {"an empty quiz screen",
       "rmquizhard338",
       {},
       "screen 'rmquizhard338': a quiz screen must hold slots"},
      {"pieces without slots elsewhere",
       "board",
       {{"quiz_piece:easy:a", 300, 800}},
       "screen 'board': pieces of the easy track but no slot of it"},
      {"slots without pieces",
       "board",
       {{"quiz_slot:hard:a:1", 300, 400}},
       "screen 'board': component 0 'quiz_slot:hard:a:1' has no piece of its letter 'a'"},
      {"a slot whose letter has no piece",
       "board",
       {{"quiz_slot:easy:a:1", 300, 400},
        {"quiz_slot:easy:b:1", 500, 400},
        {"quiz_piece:easy:a", 300, 800}},
       "component 1 'quiz_slot:easy:b:1' has no piece of its letter 'b'"},
      {"only a piece of the other track",
       "board",
       {{"quiz_slot:easy:a:1", 300, 400}, {"quiz_piece:hard:a", 300, 800}},
       "'quiz_slot:easy:a:1' has no piece of its letter 'a'"},
      {"two copies and one piece",
       "board",
       {{"quiz_slot:easy:e:1", 300, 400},
        {"quiz_slot:easy:e:2", 500, 400},
        {"quiz_piece:easy:e", 300, 800}},
       "2 slot kinds of 'e' but only 1 piece(s)"},
      {"the other track on a quiz screen",
       "rmquizeasy5",
       {{"quiz_slot:easy:a:1", 300, 400},
        {"quiz_piece:easy:a", 300, 800},
        {"quiz_slot:hard:b:1", 500, 400},
        {"quiz_piece:hard:b", 500, 800}},
       "screen 'rmquizeasy5': component 2 'quiz_slot:hard:b:1' belongs to the other track"},
      {"a piece that starts in its own slot",
       "board",
       {{"quiz_slot:easy:a:1", 300, 400}, {"quiz_piece:easy:a", 320, 410}},
       "component 1 'quiz_piece:easy:a' starts inside component 0 'quiz_slot:easy:a:1'"},
      {"a finishable quiz screen with an extra piece",
       "rmquizhard2",
       {{"quiz_slot:hard:a:1", 300, 400},
        {"quiz_piece:hard:a", 300, 800},
        {"quiz_piece:hard:z", 500, 800}},
       ""},
      {"one slot kind placed twice, one piece",
       "board",
       {{"quiz_slot:easy:o:1", 300, 400},
        {"quiz_slot:easy:o:1", 500, 400},
        {"quiz_piece:easy:o", 300, 800}},
       ""},
      {"a piece over a slot of another letter",
       "board",
       {{"quiz_slot:easy:a:1", 300, 400},
        {"quiz_piece:easy:a", 300, 800},
        {"quiz_slot:easy:b:1", 700, 400},
        {"quiz_piece:easy:b", 310, 400}},
       ""},
      {"a filled letter alone", "board", {{"filled_letter:q", 300, 400}}, ""},
      {"no quiz kinds at all", "rm_main_menu", {}, ""},
  };
  for (const auto& c : cases) {
    KindRegistry kinds;
    define_quiz_kinds(kinds);
    ScreenList screens;
    Screen s{c.screen, {}};
    for (const Item& i : c.items) {
      Kind* k = kinds.get(i.kind);
      ASSERT_NE(k, nullptr) << i.kind;
      k->set_picture(Picture{100, 100, 50, 50, {}});
      s.placements.push_back({k, i.x, i.y, 1, 1, 0});
    }
    screens.add(s);
    const std::string msg = load_error([&] { check_quiz_screens(screens, kinds, "s.json"); });
    if (*c.message) {
      EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": got " << msg;
    } else {
      EXPECT_EQ(msg, "(no error)") << c.what;
    }
  }
}

// 338 distinct two-letter words, all with picture cards in the made-up card table.
struct TrackFile {
  std::map<std::string, std::string> cards;
  nlohmann::json data;
  TrackFile() {
    std::vector<std::string> words;
    for (char a = 'a'; a <= 'z' && words.size() < 338; ++a) {
      for (char b = 'a'; b <= 'z' && words.size() < 338; ++b) {
        if (a != b) words.push_back(std::string{a, b});
      }
    }
    for (const auto& w : words) cards[w] = "snd_" + w;
    for (const char* w : {"bath_tub", "lollipop", "Cat"}) cards[w] = std::string("snd_") + w;
    data = {{"track", "easy"}, {"slot_outlines", true}, {"screens", nlohmann::json::array()}};
    for (const auto& w : words) data["screens"].push_back({{"word", w}});
  }
};

struct ContentCase {
  const char* what;
  std::function<void(nlohmann::json&)> change;
  const char* message;
};

TEST(QuizContent, RefusesBadWordListsWithAMessageNamingTheFileAndTheScreen) {
  using J = nlohmann::json;
  const ContentCase cases[] = {
      {"one screen short", [](J& d) { d["screens"].erase(d["screens"].size() - 1); },
       "easy.json: screens must hold 338 entries, one per screen of the track; it holds 337"},
      {"the other track", [](J& d) { d["track"] = "hard"; }, "easy.json: track must be 'easy'"},
      {"outlines not a boolean", [](J& d) { d["slot_outlines"] = "yes"; },
       "slot_outlines must be true or false"},
      {"no word", [](J& d) { d["screens"][4] = J::object(); },
       "easy.json: screen 5 (rmquizeasy5): missing field 'word'"},
      {"not an object", [](J& d) { d["screens"][4] = "ab"; },
       "screen 5 (rmquizeasy5): must be an object"},
      {"a misspelt field", [](J& d) { d["screens"][6]["extras"] = "z"; },
       "screen 7 (rmquizeasy7): unknown field 'extras'"},
      {"a word of two parts", [](J& d) { d["screens"][9]["word"] = "bath_tub"; },
       "screen 10 (rmquizeasy10): words of one part only"},
      {"a capital letter", [](J& d) { d["screens"][9]["word"] = "Cat"; },
       "word 'Cat' must hold lower-case letters a to z only"},
      {"a single letter", [](J& d) { d["screens"][9]["word"] = "a"; },
       "a word needs at least two letters"},
      {"no picture card", [](J& d) { d["screens"][9]["word"] = "zebra"; },
       "'zebra' has no row in card_sounds.json"},
      {"more of a letter than its slot copies", [](J& d) { d["screens"][9]["word"] = "lollipop"; },
       "'lollipop' needs 3 slots of 'l' but a track has 2 slot kinds of it"},
      {"a word twice", [](J& d) { d["screens"][300]["word"] = "ac"; },
       "screen 301 (rmquizeasy301): 'ac' stands twice in the track (also screen 2)"},
      {"an extra letter of the word", [](J& d) { d["screens"][0]["extra"] = "xa"; },
       "screen 1 (rmquizeasy1): extra letter 'a' is in the word"},
      {"an extra letter twice", [](J& d) { d["screens"][0]["extra"] = "zz"; },
       "extra letter 'z' stands twice"},
      {"an extra that is no letter", [](J& d) { d["screens"][0]["extra"] = "z1"; },
       "extra 'z1' must hold lower-case letters a to z only"},
  };
  const std::string file = "content/quiz/easy.json";
  for (const auto& c : cases) {
    TrackFile t;
    c.change(t.data);
    const MemoryFiles files(MemoryFiles::Map{{file, t.data.dump()}});
    const std::string msg =
        load_error([&] { QuizContent::load_track(files, file, Track::easy, t.cards); });
    EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": got " << msg;
    EXPECT_EQ(msg.rfind(file + ": ", 0), 0u) << c.what << ": got " << msg;
  }
  TrackFile good;
  const MemoryFiles files(MemoryFiles::Map{{file, good.data.dump()}});
  const QuizTrack track = QuizContent::load_track(files, file, Track::easy, good.cards);
  EXPECT_EQ(track.screens.size(), 338u);
  EXPECT_TRUE(track.slot_outlines);
}

const QuizContent& source_quiz() {
  static const QuizContent quiz = QuizContent::load(FolderFiles(WG_SOURCE_DIR "/assets"), "content",
                                                    test::source_assets().learn.card_sounds());
  return quiz;
}

TEST(QuizContent, TheTwoTracksDifferInWaysAParentSees) {
  const QuizTrack& easy = source_quiz().track(Track::easy);
  const QuizTrack& hard = source_quiz().track(Track::hard);
  EXPECT_TRUE(easy.slot_outlines);
  EXPECT_FALSE(hard.slot_outlines);
  double easy_letters = 0, hard_letters = 0;
  for (const auto& s : easy.screens) {
    EXPECT_TRUE(s.extra.empty()) << "easy shows only the pieces needed: " << s.word;
    easy_letters += static_cast<double>(s.word.size());
  }
  for (const auto& s : hard.screens) {
    EXPECT_TRUE(s.extra.size() == 2 || s.extra.size() == 3)
        << s.word << " has extras '" << s.extra << "'";
    hard_letters += static_cast<double>(s.word.size());
  }
  EXPECT_LT(easy_letters / 338, hard_letters / 338) << "hard words are longer on average";
  EXPECT_LE(easy.screens.front().word.size(), 3u) << "the easy track opens on a short word";
  EXPECT_GE(hard.screens.front().word.size(), 5u) << "the hard track opens on a longer word";
}

// A component of a quiz screen as the runtime places it.
struct Part {
  std::string kind;
  char letter;
  Box box;
  double x, y;
};

Box placed_box(const Placement& p) {
  const Picture& pic = p.kind->picture();
  return {p.x - pic.ox * p.xscale, p.y - pic.oy * p.yscale, p.x + (pic.w - pic.ox) * p.xscale,
          p.y + (pic.h - pic.oy) * p.yscale};
}

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(QuizScreens, HoldTheirWordsCardSlotsAndPiecesInTheLayoutAChildNeeds) {
  const ScreenList& screens = test::source_assets().screens();
  const Box design{0, 0, test::source_assets().screen_data.width,
                   test::source_assets().screen_data.height};
  for (Track t : tracks) {
    const auto& words = source_quiz().track(t).screens;
    for (int n = 1; n <= Catalogue::quiz_count; ++n) {
      const std::string name = Catalogue::quiz_name(t == Track::hard, n);
      const QuizScreen& q = words[static_cast<std::size_t>(n - 1)];
      const Screen& screen = screens.at(*screens.find(name));
      std::optional<Box> card, close;
      std::vector<Part> slots, pieces;
      for (const Placement& p : screen.placements) {
        const std::string& k = p.kind->name();
        if (k == "word_card:" + q.word) card = placed_box(p);
        if (k == "quiz_close_button") close = placed_box(p);
        Part part{k, k.back(), placed_box(p), p.x, p.y};
        if (p.kind->family() == "quiz_slot") {
          part.letter = k[k.size() - 3];
          slots.push_back(part);
        }
        if (p.kind->family() == "quiz_piece") pieces.push_back(part);
      }
      ASSERT_TRUE(card && close) << name << " lacks its card or its close button";
      EXPECT_LT(card->right - card->left, 340)
          << name << ": the card is smaller than on learn screens";

      // Slots in reading order spell the word, repeated letters taking copies 1, 2, ...
      std::string spelt;
      std::map<char, int> copies;
      for (std::size_t i = 0; i < slots.size(); ++i) {
        spelt += slots[i].letter;
        EXPECT_EQ(slots[i].kind, slot_kind_name(t, slots[i].letter, ++copies[slots[i].letter]))
            << name;
        if (i) {
          EXPECT_GT(slots[i].x, slots[i - 1].x) << name;
        }
      }
      EXPECT_EQ(spelt, q.word) << name;

      // The pieces are the word's letters and the extras, in an order that does not spell it.
      std::string letters, order;
      for (const Part& p : pieces) {
        letters += p.letter;
        if (q.word.find(p.letter) != std::string::npos) order += p.letter;
      }
      std::string wanted = q.word + q.extra;
      std::sort(letters.begin(), letters.end());
      std::sort(wanted.begin(), wanted.end());
      EXPECT_EQ(letters, wanted) << name;
      EXPECT_NE(order, q.word) << name << ": the pieces spell the word";

      std::vector<Part> all = slots;
      all.insert(all.end(), pieces.begin(), pieces.end());
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Box& b = all[i].box;
        EXPECT_TRUE(b.left >= design.left && b.right <= design.right && b.top >= design.top &&
                    b.bottom <= design.bottom)
            << name << ": " << all[i].kind << " leaves the screen";
        EXPECT_FALSE(overlap(b, *card)) << name << ": " << all[i].kind << " under the card";
        EXPECT_FALSE(overlap(b, *close))
            << name << ": " << all[i].kind << " under the close button";
        for (std::size_t j = 0; j < i; ++j) {
          EXPECT_GE(std::hypot(all[i].x - all[j].x, all[i].y - all[j].y), 110)
              << name << ": " << all[i].kind << " crowds " << all[j].kind;
        }
      }
    }
  }
}

// One component of a `dump` line: kind and position.
struct Dumped {
  std::string kind;
  double x, y;
};

std::vector<Dumped> dumped(const std::vector<std::string>& lines) {
  std::vector<Dumped> out;
  for (const auto& l : lines) {
    std::istringstream in(l);
    long frame;
    std::string verb;
    Dumped d;
    if (in >> frame >> verb >> d.kind >> d.x >> d.y && verb == "dump") out.push_back(d);
  }
  return out;
}

std::string at(double x, double y) {
  std::ostringstream s;
  s.precision(17);
  s << x << ',' << y;
  return s.str();
}

TEST(QuizScreens, EveryScreenIsSolvedByDraggingEachPieceToItsSlotAndMovesOnInItsTrack) {
  for (Track t : tracks) {
    const std::string prefix = "rmquiz" + std::string(track_name(t));
    for (int n = 1; n <= Catalogue::quiz_count; ++n) {
      const std::string name = Catalogue::quiz_name(t == Track::hard, n);
      const auto opening = test::run({"--start", name}, "1 dump\n");
      ASSERT_EQ(opening.status, 0) << name << ": " << opening.err;
      std::vector<Dumped> slots, pieces;
      for (const Dumped& d : dumped(opening.lines())) {
        if (d.kind.rfind("quiz_slot:", 0) == 0) slots.push_back(d);
        if (d.kind.rfind("quiz_piece:", 0) == 0) pieces.push_back(d);
      }
      ASSERT_FALSE(slots.empty()) << name;

      // Each slot in turn: press a free piece of its letter, move onto the slot, release.
      std::ostringstream script;
      std::vector<std::string> heard;
      std::vector<bool> used(pieces.size());
      long frame = 10;
      for (const Dumped& s : slots) {
        const std::string letter = s.kind.substr(s.kind.size() - 3, 1);
        std::size_t p = 0;
        while (p < pieces.size() && (used[p] || pieces[p].kind != piece_kind_name(t, letter[0])))
          ++p;
        ASSERT_LT(p, pieces.size()) << name << ": no piece left for " << s.kind;
        used[p] = true;
        script << frame << " press " << at(pieces[p].x, pieces[p].y) << '\n'
               << frame + 1 << " move " << at(s.x, s.y) << '\n'
               << frame + 2 << " release " << at(s.x, s.y) << '\n';
        heard.push_back(std::to_string(frame + 2) + " sound snd_alphabet_" + letter + " 0");
        frame += 5;
      }
      const long last = frame - 3;
      const auto solved =
          test::run({"--start", name, "--frames", std::to_string(last + 70)}, script.str());
      ASSERT_EQ(solved.status, 0) << name << ": " << solved.err;
      std::vector<std::string> letters, opens;
      for (const auto& l : solved.lines()) {
        if (l.find(" sound snd_alphabet_") != std::string::npos) letters.push_back(l);
        if (l.find(" open ") != std::string::npos) opens.push_back(l);
      }
      EXPECT_EQ(letters, heard) << name;
      ASSERT_EQ(opens.size(), 2u) << name << ": one change of screen after the start";
      const std::string expected = std::to_string(last + 65) + " open " + prefix;
      EXPECT_EQ(opens[1].rfind(expected, 0), 0u) << name << ": " << opens[1];
    }
  }
}

}  // namespace
}  // namespace wg
