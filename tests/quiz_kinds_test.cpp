// The quiz kinds on fixture screens built from the very kinds the app runs, with the recording
// platform: pieces, slots, filled letters and the advance.
#include "quiz/quiz_kinds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "content/catalogue.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "quiz/quiz_advance.hpp"
#include "quiz/quiz_piece.hpp"
#include "recorded_platform.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace wg {
namespace {

constexpr double slot_size = 100;  // fixture slots: [x-50, x+50) x [y-50, y+50)
constexpr double piece_size = 80;
constexpr double filled_size = 90;

struct Item {
  std::string kind;
  double x, y;
  double scale = 1;
  double depth = 0;
};

// A Random whose seed the test sets between draws, reseeding "from the clock" from it.
class SettableRandom : public Random {
 public:
  void set_seed(unsigned long s) { inner_.emplace(s); }
  void reseed_from_clock() override {
    ++reseeds;
    inner_->reseed_from_clock();
  }
  int uniform(int lo, int hi) override {
    asked.emplace_back(lo, hi);
    return forced ? *forced : inner_->uniform(lo, hi);
  }

  int reseeds = 0;
  std::vector<std::pair<int, int>> asked;
  std::optional<int> forced;

 private:
  std::optional<SeededRandom> inner_{SeededRandom(1)};
};

// The screen `name` holds the items; then come "elsewhere" and every other quiz screen name,
// empty, so that advances find their screens.
class Board : public RuntimeListener {
 public:
  explicit Board(const std::vector<Item>& items, const std::string& name = "board") {
    define_quiz_kinds(kinds_);
    for (Track t : tracks) {
      for (char c = 'a'; c <= 'z'; ++c) {
        for (int copy = 1; copy <= slot_copies(c); ++copy)
          square(slot_kind_name(t, c, copy), slot_size);
        square(piece_kind_name(t, c), piece_size);
      }
      kinds_.get(advance_kind_name(t))->set_picture(Picture{});
    }
    for (char c = 'a'; c <= 'z'; ++c) square(filled_letter_kind_name(c), filled_size);

    std::vector<Placement> placed;
    for (const Item& i : items)
      placed.push_back({kind(i.kind), i.x, i.y, i.scale, i.scale, i.depth});
    screens_.add({name, placed});
    screens_.add({"elsewhere", {}});
    for (bool hard : {false, true}) {
      for (int n = 1; n <= Catalogue::quiz_count; ++n) {
        if (Catalogue::quiz_name(hard, n) != name)
          screens_.add({Catalogue::quiz_name(hard, n), {}});
      }
    }
    rt_ = std::make_unique<Runtime>(screens_, kinds_, rec_.platform(random), 1600, 1000, this);
    rt_->start();
    // The opening itself is of no interest; what its components did at once stays.
    const std::string opened = "0 open " + name + "\n";
    rec_.out.str(rec_.out.str().substr(opened.size()));
    rec_.out.seekp(0, std::ios::end);
  }

  void on_frame_start(long f) override { rec_.trace.set_frame(f); }
  void on_open(const Screen& s) override { rec_.trace.line("open " + s.name); }

  Runtime& rt() { return *rt_; }
  const Kind* kind(const std::string& name) { return kinds_.get(name); }

  // One frame with these pointer events first.
  void frame(const std::function<void(Runtime&)>& events = nullptr) {
    rt_->begin_frame();
    if (events) events(*rt_);
    rt_->end_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // Press at `from`, one frame with the pointer at `to`, release there: three frames.
  void drag(Point from, Point to) {
    frame([&](Runtime& r) { r.press(from); });
    frame([&](Runtime& r) { r.move(to); });
    frame([&](Runtime& r) { r.release(to); });
  }

  // What was heard or opened since the last call, as "FRAME WHAT".
  std::vector<std::string> take_trace() {
    std::vector<std::string> lines;
    std::istringstream in(rec_.out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    rec_.out.str("");
    return lines;
  }

  // The live components as "KIND X Y", in component order.
  std::vector<std::string> scene() const {
    std::vector<std::string> out;
    for (const auto& c : rt_->components()) {
      if (!c->alive()) continue;
      out.push_back(c->kind().name() + ' ' + format_number(c->x) + ' ' + format_number(c->y));
    }
    return out;
  }

  int count(const std::string& name) { return rt_->count(*kind(name)); }
  Component& nth(const std::string& name, int n = 0) { return *rt_->find_nth(*kind(name), n); }

  SettableRandom random;

 private:
  void square(const std::string& name, double size) {
    kinds_.get(name)->set_picture(Picture{size, size, size / 2, size / 2, {}});
  }

  test::RecordedPlatform rec_;
  KindRegistry kinds_;
  ScreenList screens_;
  std::unique_ptr<Runtime> rt_;
};

using Lines = std::vector<std::string>;

TEST(QuizPiece, IsDrawnInFrontAndFollowsThePointerWithItsOriginFromThePress) {
  Board b({{"quiz_piece:easy:c", 300, 800, 1, 5}, {"quiz_slot:easy:c:1", 300, 400}});
  auto& piece = static_cast<quiz_piece&>(b.nth("quiz_piece:easy:c"));
  EXPECT_EQ(piece.depth, -2) << "whatever the screen data gave";
  EXPECT_FALSE(piece.grab);
  // Pressed 30 units right of its origin: the origin jumps under the pointer.
  b.frame([](Runtime& r) { r.press({330, 810}); });
  EXPECT_TRUE(piece.grab);
  EXPECT_EQ(piece.x, 330);
  EXPECT_EQ(piece.y, 810);
  b.frame([](Runtime& r) { r.move({700, 600}); });
  EXPECT_EQ(piece.x, 700);
  EXPECT_EQ(piece.y, 600);
  // Leaving its own box ends nothing: only a release does.
  b.frame([](Runtime& r) { r.move({1200, 100}); });
  EXPECT_EQ(piece.x, 1200);
  b.frame([](Runtime& r) { r.release({1200, 100}); });
  EXPECT_FALSE(piece.grab);
  EXPECT_EQ(piece.x, 300) << "back at rest in the frame of the release";
  EXPECT_EQ(piece.y, 800);
  EXPECT_TRUE(b.take_trace().empty());
}

struct DropCase {
  const char* what;
  Point at;  // the slot's box is [250, 350) x [350, 450)
  bool fills;
};

TEST(QuizPiece, FillsItsSlotOnlyWhenItsOriginIsInsideTheSlotsBox) {
  const double tiny = 1e-9;
  const DropCase cases[] = {
      {"centre", {300, 400}, true},
      {"just inside the left edge", {250, 400}, true},
      {"just outside the left edge", {250 - tiny, 400}, false},
      {"just inside the right edge", {350 - tiny, 400}, true},
      {"on the right edge", {350, 400}, false},
      {"just inside the top edge", {300, 350}, true},
      {"just outside the top edge", {300, 350 - tiny}, false},
      {"just inside the bottom edge", {300, 450 - tiny}, true},
      {"on the bottom edge", {300, 450}, false},
      {"inside the corner, most of the piece outside", {349, 449}, true},
      {"far away", {1000, 900}, false},
  };
  for (const auto& c : cases) {
    Board b({{"quiz_slot:easy:c:1", 300, 400}, {"quiz_piece:easy:c", 600, 800}});
    b.drag({600, 800}, c.at);
    const long release = 3;
    if (c.fills) {
      EXPECT_EQ(b.scene(),
                (Lines{"filled_letter:c 300 400",
                       "quiz_advance:easy " + format_number(c.at.x) + ' ' + format_number(c.at.y)}))
          << c.what << ": the advance stands at the drop point";
      EXPECT_EQ(b.take_trace(), (Lines{std::to_string(release) + " sound snd_alphabet_c 0"}))
          << c.what;
    } else {
      EXPECT_EQ(b.scene(), (Lines{"quiz_slot:easy:c:1 300 400", "quiz_piece:easy:c 600 800"}))
          << c.what << ": back at its start within the frame of the release";
      EXPECT_TRUE(b.take_trace().empty()) << c.what;
    }
  }
}

TEST(QuizPiece, TestsOnlySlotsOfItsOwnLetterAndTrack) {
  Board b({{"quiz_slot:easy:c:1", 300, 400},
           {"quiz_slot:hard:a:1", 500, 400},
           {"filled_letter:a", 700, 400},
           {"quiz_slot:easy:b:1", 900, 400},
           {"quiz_piece:easy:a", 600, 800}});
  b.take_trace();  // the placed filled letter said its letter at once
  for (double x : {300, 500, 700}) {
    b.drag({600, 800}, {x, 400});
    EXPECT_EQ(b.nth("quiz_piece:easy:a").x, 600) << "dropped at x " << x;
  }
  EXPECT_EQ(b.count("quiz_slot:easy:c:1") + b.count("quiz_slot:hard:a:1"), 2);
  EXPECT_TRUE(b.take_trace().empty());
}

TEST(QuizPiece, ADropOnTheOverlapOfTwoCopiesFillsBothAndSaysTheLetterTwice) {
  // e:1 covers x [250, 350), e:3 covers [310, 410); e:2 lies elsewhere and stays.
  Board b({{"quiz_slot:hard:e:1", 300, 400},
           {"quiz_slot:hard:e:3", 360, 400},
           {"quiz_slot:hard:e:2", 900, 400},
           {"quiz_piece:hard:e", 600, 800}});
  b.drag({600, 800}, {330, 420});
  EXPECT_EQ(b.scene(), (Lines{"quiz_slot:hard:e:2 900 400", "filled_letter:e 300 400",
                              "filled_letter:e 360 400"}));
  EXPECT_EQ(b.take_trace(), (Lines{"3 sound snd_alphabet_e 0", "3 sound snd_alphabet_e 0"}));
}

TEST(QuizPiece, ASlotKindWithTwoComponentsIsFilledWholeByADropOnEither) {
  Board b({{"quiz_slot:easy:o:1", 300, 400},
           {"quiz_slot:easy:o:1", 700, 400},
           {"quiz_slot:easy:o:2", 1100, 400},
           {"quiz_piece:easy:o", 600, 800}});
  b.drag({600, 800}, {700, 400});
  EXPECT_EQ(b.scene(), (Lines{"quiz_slot:easy:o:2 1100 400", "filled_letter:o 300 400",
                              "filled_letter:o 700 400"}));
  EXPECT_EQ(b.take_trace().size(), 2u);
}

TEST(QuizPiece, OfTwoGrabbedPiecesOfOneLetterTheFirstInComponentOrderFillsTheSlot) {
  // Both pieces lie under the press at (620, 800); only copy 1 of n is under the drop point.
  Board b({{"quiz_slot:easy:n:1", 300, 400},
           {"quiz_slot:easy:n:2", 900, 400},
           {"quiz_piece:easy:n", 600, 800},
           {"quiz_piece:easy:n", 640, 800}});
  b.drag({620, 800}, {300, 400});
  EXPECT_EQ(b.scene(), (Lines{"quiz_slot:easy:n:2 900 400", "quiz_piece:easy:n 640 800",
                              "filled_letter:n 300 400"}))
      << "the second piece snaps back to its own start";
  EXPECT_EQ(b.take_trace(), (Lines{"3 sound snd_alphabet_n 0"}));
}

TEST(QuizPiece, OfTwoGrabbedPiecesTheFirstFillsEveryCopyUnderThePointAndTheSecondSnapsBack) {
  Board b({{"quiz_slot:easy:n:1", 300, 400},
           {"quiz_slot:easy:n:2", 340, 400},
           {"quiz_piece:easy:n", 600, 800},
           {"quiz_piece:easy:n", 640, 800}});
  b.drag({620, 800}, {320, 400});
  // Both find no slot left: each creates an advance where it was dropped.
  EXPECT_EQ(b.scene(), (Lines{"quiz_piece:easy:n 640 800", "filled_letter:n 300 400",
                              "filled_letter:n 340 400", "quiz_advance:easy 320 400",
                              "quiz_advance:easy 320 400"}));
}

TEST(QuizPiece, ATapIsTestedAtTheStartPositionAndFillsAPieceThatStartsInItsSlot) {
  // The second piece's start (600, 800) lies outside slot d:2, [610, 710) x [810, 910); the
  // point (625, 825) lies on the piece and inside d:2.
  Board b({{"quiz_slot:easy:d:1", 300, 400},
           {"quiz_slot:easy:d:2", 660, 860},
           {"quiz_piece:easy:d", 320, 420},
           {"quiz_piece:easy:d", 600, 800}});
  b.frame([](Runtime& r) {
    r.press({1200, 100});
    r.release({1200, 100});
  });
  EXPECT_EQ(b.count("quiz_slot:easy:d:1"), 0) << "filled by the first release anywhere";
  EXPECT_EQ(b.take_trace(), (Lines{"1 sound snd_alphabet_d 0"}));
  // No frame handler between the press and the release of a tap: tested at the start.
  b.frame([](Runtime& r) {
    r.press({625, 825});
    r.release({625, 825});
  });
  EXPECT_EQ(b.count("quiz_slot:easy:d:2"), 1);
  EXPECT_EQ(b.nth("quiz_piece:easy:d").x, 600);
  // A frame between them: the origin has jumped to the point pressed, inside d:2.
  b.frame([](Runtime& r) { r.press({625, 825}); });
  b.frame([](Runtime& r) { r.release({625, 825}); });
  EXPECT_EQ(b.count("quiz_slot:easy:d:2"), 0);
  EXPECT_EQ(b.take_trace(), (Lines{"4 sound snd_alphabet_d 0"}));
}

TEST(QuizPiece, TheReleaseThatFillsTheLastSlotCreatesAdvancesInThatPieceAndThoseAfterIt) {
  Board b({{"quiz_piece:easy:z", 200, 800},  // runs before the filling piece: no advance
           {"quiz_slot:easy:a:1", 300, 400},
           {"quiz_piece:easy:a", 600, 800},   // fills the last slot
           {"quiz_piece:easy:y", 1000, 800},  // runs after it: an advance at its start
           {"quiz_slot:hard:b:1", 800, 400}});
  b.drag({600, 800}, {310, 390});
  EXPECT_EQ(b.scene(), (Lines{"quiz_piece:easy:z 200 800", "quiz_piece:easy:y 1000 800",
                              "quiz_slot:hard:b:1 800 400", "filled_letter:a 300 400",
                              "quiz_advance:easy 310 390", "quiz_advance:easy 1000 800"}))
      << "a slot of the other track does not count";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(b.nth("quiz_advance:easy", i).depth, 0);
    EXPECT_EQ(b.nth("quiz_advance:easy", i).timer0, quiz_advance::wait_frames);
  }
  // Each later release adds one advance per remaining piece; one change, 65 frames on.
  b.frame([](Runtime& r) { r.release({5, 5}); });
  EXPECT_EQ(b.count("quiz_advance:easy"), 4);
  b.take_trace();
  b.frames(63);  // up to frame 67
  EXPECT_EQ(b.rt().current_screen_name(), "board");
  b.frame();
  const Lines opened = b.take_trace();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("68 open rmquizeasy", 0), 0u) << opened[0];
  b.frames(70);
  EXPECT_TRUE(b.take_trace().empty()) << "the later advances went with the screen";
}

TEST(QuizPiece, PiecesWithoutSlotsMoveOnAtTheFirstReleaseAndAScreenWithoutPiecesNever) {
  Board pieces_only({{"quiz_piece:hard:q", 600, 800}});
  pieces_only.frame([](Runtime& r) { r.release({5, 5}); });
  EXPECT_EQ(pieces_only.count("quiz_advance:hard"), 1);
  pieces_only.frames(65);
  EXPECT_EQ(pieces_only.rt().current_screen_name().rfind("rmquizhard", 0), 0u);

  Board slots_only({{"quiz_slot:hard:q:1", 600, 400}});
  for (int i = 0; i < 200; ++i) slots_only.frame([](Runtime& r) { r.release({600, 400}); });
  EXPECT_EQ(slots_only.rt().current_screen_name(), "board");
}

TEST(QuizSlot, LeavesItsFilledLetterAtNaturalSizeAndItsOwnPositionAtDepthZero) {
  Board b({{"quiz_slot:easy:k:1", 400, 400, 1.5, 3}, {"quiz_piece:easy:k", 600, 800}});
  b.drag({600, 800}, {460, 460});  // inside the scaled box [325, 475)
  Component& filled = b.nth("filled_letter:k");
  EXPECT_EQ(filled.x, 400);
  EXPECT_EQ(filled.y, 400);
  EXPECT_EQ(filled.xscale, 1);
  EXPECT_EQ(filled.yscale, 1);
  EXPECT_EQ(filled.depth, 0);
}

TEST(QuizSlot, BothTracksLeaveTheSameFilledLetterAndSound) {
  Board b({{"quiz_slot:easy:m:1", 300, 400},
           {"quiz_slot:hard:m:2", 900, 400},
           {"quiz_piece:easy:m", 300, 800},
           {"quiz_piece:hard:m", 900, 800}});
  b.drag({300, 800}, {300, 400});
  b.drag({900, 800}, {900, 400});
  EXPECT_EQ(b.count("filled_letter:m"), 2);
  EXPECT_EQ(b.take_trace(), (Lines{"3 sound snd_alphabet_m 0", "6 sound snd_alphabet_m 0"}));
}

TEST(QuizSlot, LeavingTheScreenCreatesNothingAndSaysNothing) {
  Board b({{"quiz_slot:easy:w:1", 300, 400}, {"quiz_piece:easy:w", 600, 800}});
  b.frame([](Runtime& r) { r.change_screen(*r.screen_by_name("elsewhere")); });
  EXPECT_EQ(b.take_trace(), (Lines{"1 open elsewhere"}));
  EXPECT_TRUE(b.scene().empty());
}

TEST(QuizSlot, PressingASlotOrAFilledLetterDoesNothingAndAPieceOnAFilledLetterSnapsBack) {
  Board b({{"quiz_slot:easy:g:1", 300, 400},
           {"filled_letter:g", 700, 400},
           {"quiz_piece:easy:g", 600, 800}});
  EXPECT_EQ(b.take_trace(), (Lines{"0 sound snd_alphabet_g 0"}))
      << "a filled letter placed by the screen data speaks as the screen opens";
  b.frame([](Runtime& r) {
    r.press({300, 400});
    r.release({300, 400});
  });
  b.frame([](Runtime& r) {
    r.press({700, 400});
    r.release({700, 400});
  });
  b.drag({600, 800}, {700, 400});
  EXPECT_EQ(b.scene(), (Lines{"quiz_slot:easy:g:1 300 400", "filled_letter:g 700 400",
                              "quiz_piece:easy:g 600 800"}));
  EXPECT_TRUE(b.take_trace().empty());
}

TEST(QuizKinds, RefuseBadParameters) {
  const char* bad[] = {"quiz_slot:easy:s:5",   "quiz_slot:easy:j:2", "quiz_slot:easy:a:0",
                       "quiz_slot:medium:a:1", "quiz_slot:easy:A:1", "quiz_slot:easy:a",
                       "quiz_piece:easy",      "quiz_piece:easy:ab", "quiz_piece:easy:a:1",
                       "filled_letter:",       "filled_letter:ab",   "quiz_advance",
                       "quiz_advance:Easy"};
  for (const char* name : bad) {
    KindRegistry kinds;
    define_quiz_kinds(kinds);
    std::string error;
    EXPECT_EQ(kinds.get(name, &error), nullptr) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  KindRegistry kinds;
  define_quiz_kinds(kinds);
  int made = 0;
  for (Track t : tracks) {
    for (char c = 'a'; c <= 'z'; ++c) {
      for (int copy = 1; copy <= slot_copies(c); ++copy)
        made += kinds.get(slot_kind_name(t, c, copy)) != nullptr;
    }
  }
  EXPECT_EQ(made, 108);
}

// An advance on a screen of its own, placed by the screen data.
std::vector<Item> lone_advance(Track t) {
  return {{advance_kind_name(t), 800, 500}};
}

TEST(QuizAdvance, ReseedsOnCreationDrawsFromOneTo338WhenItFiresAndOpensThatScreen) {
  for (Track t : tracks) {
    for (int drawn : {1, 7, 338}) {
      Board b(lone_advance(t));
      b.random.forced = drawn;
      EXPECT_EQ(b.random.reseeds, 1);
      EXPECT_TRUE(b.random.asked.empty()) << "the draw waits for the timer";
      b.frames(64);
      EXPECT_TRUE(b.random.asked.empty());
      b.frame();
      EXPECT_EQ(b.random.asked, (std::vector<std::pair<int, int>>{{1, 338}}));
      EXPECT_EQ(b.take_trace(),
                (Lines{"65 open " + Catalogue::quiz_name(t == Track::hard, drawn)}));
    }
  }
}

TEST(QuizAdvance, DrawingTheOpenScreensOwnNumberOpensItAfreshWithEverySlotEmpty) {
  Board b({{"quiz_slot:easy:h:1", 300, 400},
           {"quiz_slot:easy:i:1", 500, 400},
           {"quiz_piece:easy:h", 600, 800},
           {"quiz_piece:easy:i", 900, 800}},
          "rmquizeasy7");
  b.random.forced = 7;
  const Lines fresh = b.scene();
  b.drag({600, 800}, {300, 400});
  b.drag({900, 800}, {500, 400});
  b.take_trace();
  b.frames(65);
  EXPECT_EQ(b.take_trace(), (Lines{"71 open rmquizeasy7"}));
  EXPECT_EQ(b.scene(), fresh);
}

TEST(QuizAdvance, SeededDrawsCoverEveryScreenFromOneTo338AndNoOther) {
  // One draw per seed, through the advance and the runner's generator: the seed replaces the
  // clock, so each advance draws the first number of its seed.
  Board b(lone_advance(Track::easy));
  const auto lone = *b.rt().screen_by_name("board");
  const int per_screen = 40, n = Catalogue::quiz_count, draws = n * per_screen;
  std::vector<int> hits(n + 1, 0);
  int outside = 0;
  for (int seed = 1; seed <= draws; ++seed) {
    b.random.set_seed(static_cast<unsigned long>(seed));
    b.frame([&](Runtime& r) { r.change_screen(lone); });
    b.frames(quiz_advance::wait_frames);
    const std::string& name = b.rt().current_screen_name();
    const int k = name.rfind("rmquizeasy", 0) == 0 ? std::stoi(name.substr(10)) : 0;
    if (k < 1 || k > n || Catalogue::quiz_name(false, k) != name) {
      ++outside;
    } else {
      ++hits[static_cast<std::size_t>(k)];
    }
  }
  EXPECT_EQ(outside, 0);
  double chi2 = 0;
  int missing = 0;
  for (int k = 1; k <= n; ++k) {
    missing += hits[static_cast<std::size_t>(k)] == 0;
    const double d = hits[static_cast<std::size_t>(k)] - per_screen;
    chi2 += d * d / per_screen;
  }
  EXPECT_EQ(missing, 0);
  EXPECT_GT(hits[1], 0);
  EXPECT_GT(hits[338], 0);
  // 337 degrees of freedom: mean 337, standard deviation 26. Far beyond any fair draw.
  EXPECT_LT(chi2, 337 + 8 * 26) << "the draw is far from uniform";
}

}  // namespace
}  // namespace wg
