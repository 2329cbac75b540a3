// The reveal sequence, letter tiles and word speakers on fixture screens built from the very
// kinds the app runs, with the recording platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "learn/letter_tile.hpp"
#include "learn/word_speaker.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "recorded_platform.hpp"
#include "runtime/runtime.hpp"

namespace wg {
namespace {

// Growth frames from 0 to each target scale.
int growth_frames(double s) {
  return s == 1 ? 67 : s == 0.9 ? 60 : 54;
}

class Outsider : public Component {
 public:
  using Component::Component;
};

// One fixture screen, "lesson", whose components a string describes, one character each:
// 't' a letter tile (the n-th tile says letter 'a' + n), 'S' a word speaker, 'b' a plain
// spell_button and 'o' a component outside the family. The screen stands in the target-scale
// and speaker tables unless told otherwise.
class Stage : public RuntimeListener {
 public:
  static constexpr const char* word_sound = "snd_word";

  Stage(const std::string& members, double s, bool in_tables = true) {
    if (in_tables) {
      tables_.target_scale = {s, 1};
      speaker_sounds_[0] = word_sound;
    }
    kinds_.define("spell_button", "", [this](const std::vector<std::string>&) {
      return KindRegistry::Made{
          [this](const Kind& k) { return std::make_unique<spell_button>(k, k, tables_); }, {}};
    });
    kinds_.define("letter_tile", "spell_button", [this](const std::vector<std::string>& p) {
      const Kind* family = kinds_.get("spell_button");
      char letter = p.at(0).at(0);
      return KindRegistry::Made{[this, family, letter](const Kind& k) {
                                  return std::make_unique<letter_tile>(k, *family, tables_, letter);
                                },
                                {}};
    });
    kinds_.define("word_speaker", "spell_button", [this](const std::vector<std::string>&) {
      const Kind* family = kinds_.get("spell_button");
      return KindRegistry::Made{[this, family](const Kind& k) {
                                  return std::make_unique<word_speaker>(k, *family, tables_,
                                                                        speaker_sounds_);
                                },
                                {}};
    });
    kinds_.define("outsider", "", [](const std::vector<std::string>&) {
      return KindRegistry::Made{[](const Kind& k) { return std::make_unique<Outsider>(k); }, {}};
    });

    std::vector<Placement> placed;
    char letter = 'a';
    for (char m : members) {
      std::string name = m == 't'   ? std::string("letter_tile:") + letter++
                         : m == 'S' ? "word_speaker"
                         : m == 'b' ? "spell_button"
                                    : "outsider";
      Kind* k = kinds_.get(name);
      k->set_picture(Picture{100, 100, 50, 50, {}});
      placed.push_back({k, 100.0 + 150.0 * static_cast<double>(placed.size()), 500, 1, 1, 0});
    }
    screens_.add({"lesson", placed});
    screens_.add({"elsewhere", {}});
    rt_ = std::make_unique<Runtime>(screens_, kinds_, rec_.platform(), 1600, 1000, this);
    rt_->start();
  }

  void on_frame_start(long f) override { rec_.trace.set_frame(f); }

  Runtime& rt() { return *rt_; }
  int family_size() { return rt_->count(*kinds_.get("spell_button")); }
  // The n-th member of the family, in component order.
  spell_button& member(int n) {
    return static_cast<spell_button&>(*rt_->find_nth(*kinds_.get("spell_button"), n));
  }
  letter_tile& tile(int n) { return static_cast<letter_tile&>(member(n)); }

  // One frame; `tap` names a family member to press and release over first.
  void frame(std::optional<int> tap = std::nullopt) {
    rt_->begin_frame();
    if (tap) {
      const Point at = member(*tap).box().centre();
      rt_->press(at);
      rt_->release(at);
    }
    rt_->end_frame();
  }

  // The sounds started so far, as "FRAME NAME PRIORITY", and forgets them.
  std::vector<std::string> take_sounds() {
    std::vector<std::string> lines;
    std::istringstream in(rec_.out.str());
    for (std::string l; std::getline(in, l);) {
      auto sp = l.find(' ');
      if (l.compare(sp + 1, 6, "sound ") == 0) lines.push_back(l.substr(0, sp) + l.substr(sp + 6));
    }
    rec_.out.str("");
    return lines;
  }

 private:
  test::RecordedPlatform rec_;
  LearnTables tables_;
  std::unordered_map<int, std::string> speaker_sounds_;
  KindRegistry kinds_;
  ScreenList screens_;
  std::unique_ptr<Runtime> rt_;
};

std::string sound_line(long frame, const std::string& name, int priority) {
  return std::to_string(frame) + ' ' + name + ' ' + std::to_string(priority);
}

// What a run of the sequence showed, member by member.
struct Watch {
  std::vector<long> first_growth, reached, ended;  // frame numbers, 0 for never
  bool axes_equal = true, over_s = false;
};

Watch watch(Stage& st, long frames, double s,
            const std::function<std::optional<int>(long)>& tap = nullptr) {
  const int n = st.family_size();
  Watch w{std::vector<long>(n), std::vector<long>(n), std::vector<long>(n)};
  for (long f = 1; f <= frames; ++f) {
    st.frame(tap ? tap(f) : std::nullopt);
    for (int k = 0; k < n; ++k) {
      spell_button& m = st.member(k);
      if (!w.first_growth[k] && m.xscale > 0) w.first_growth[k] = f;
      if (!w.reached[k] && m.xscale == s) w.reached[k] = f;
      if (!w.ended[k] && !m.run) w.ended[k] = f;
      w.axes_equal = w.axes_equal && m.xscale == m.yscale;
      w.over_s = w.over_s || m.xscale > s;
    }
  }
  return w;
}

struct TimelineCase {
  const char* what;
  std::string members;
  double s;
  bool in_tables;
};

TEST(RevealSequence, MembersGrowOneAfterAnotherAndSayTheirSoundsAtHalfSize) {
  const TimelineCase cases[] = {
      {"three tiles then a speaker at 1", "tttS", 1, true},
      {"six tiles then a speaker at 0.8", "ttttttS", 0.8, true},
      {"eleven tiles then a speaker at 0.9", "tttttttttttS", 0.9, true},
      {"a single member", "t", 1, true},
      {"a speaker listed before the tiles", "Sttt", 1, true},
      {"a plain member and components outside the family", "otobtSo", 0.8, true},
      {"a screen without a target scale grows to 1", "ttS", 1, false},
      {"a screen without members", "oo", 1, true},
  };
  for (const auto& c : cases) {
    Stage st(c.members, c.in_tables ? c.s : 0.8, c.in_tables);
    const int n = st.family_size();
    const long per = growth_frames(c.s);
    const Watch w = watch(st, (n + 1) * per, c.s);
    std::vector<std::string> sounds;
    int k = 0;
    char letter = 'a';
    for (char m : c.members) {
      if (m == 'o') continue;
      EXPECT_EQ(w.first_growth[k], k * per + 1) << c.what << ", member " << k;
      EXPECT_EQ(w.reached[k], (k + 1) * per) << c.what << ", member " << k;
      EXPECT_EQ(w.ended[k], n * per + 1) << c.what << ", member " << k;
      if (m == 't')
        sounds.push_back(sound_line(k * per + 34, std::string("snd_alphabet_") + letter++, 1));
      if (m == 'S' && c.in_tables) sounds.push_back(sound_line(k * per + 34, Stage::word_sound, 1));
      ++k;
    }
    EXPECT_TRUE(w.axes_equal) << c.what;
    EXPECT_FALSE(w.over_s) << c.what;
    EXPECT_EQ(st.take_sounds(), sounds) << c.what;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(st.member(i).xscale, c.s) << c.what;
      EXPECT_EQ(st.member(i).s, c.s) << c.what;
    }
  }
}

TEST(RevealSequence, TheThreeLetterExampleRunsToFrame269) {
  Stage st("tttS", 1);
  const Watch w = watch(st, 300, 1);
  EXPECT_EQ(st.take_sounds(),
            (std::vector<std::string>{"34 snd_alphabet_a 1", "101 snd_alphabet_b 1",
                                      "168 snd_alphabet_c 1", "235 snd_word 1"}));
  EXPECT_EQ(w.reached[3], 268);
  EXPECT_EQ(w.ended, (std::vector<long>{269, 269, 269, 269}));
}

TEST(RevealSequence, OpeningTheScreenAgainStartsAFreshSequence) {
  Stage st("tS", 1);
  watch(st, 200, 1);
  st.take_sounds();
  st.rt().change_screen(st.rt().current_screen());
  st.frame();  // the change takes effect at the end of this frame
  const long opened = st.rt().frame();
  const Watch w = watch(st, 200, 1);
  EXPECT_EQ(w.reached, (std::vector<long>{67, 134}));
  EXPECT_EQ(st.take_sounds(),
            (std::vector<std::string>{sound_line(opened + 34, "snd_alphabet_a", 1),
                                      sound_line(opened + 101, "snd_word", 1)}));
}

TEST(WordSpeaker, OnAScreenOutsideItsTableGrowsAndSaysNothing) {
  Stage st("St", 1, false);
  const Watch w = watch(st, 400, 1);
  EXPECT_EQ(w.reached, (std::vector<long>{67, 134}));
  auto* speaker = static_cast<word_speaker*>(&st.member(0));
  EXPECT_TRUE(speaker->sound_played);
  EXPECT_EQ(st.take_sounds(), (std::vector<std::string>{"101 snd_alphabet_a 1"}));
}

TEST(WordSpeaker, TappingItDoesNothing) {
  Stage st("tS", 1);
  const Watch w = watch(st, 200, 1, [&](long) {
    return st.member(1).xscale > 0 ? std::optional<int>(1) : std::nullopt;
  });
  EXPECT_EQ(w.reached, (std::vector<long>{67, 134}));
  EXPECT_TRUE(w.axes_equal);
  EXPECT_FALSE(w.over_s);
  EXPECT_EQ(st.take_sounds(), (std::vector<std::string>{"34 snd_alphabet_a 1", "101 snd_word 1"}));
}

// A run of a screen with the first tile pressed in the given frames: the sequence's
// timeline, the tile's extremes while it wiggles, and the frames in which its wiggles settled.
struct TileRun {
  Watch w;
  double max_x = 0, max_y = 0, min_x = 9, min_y = 9;
  std::vector<long> settled;
  std::vector<std::string> sounds;
};

TileRun press_first_tile(const std::string& members, double s, std::vector<long> presses) {
  Stage st(members, s);
  TileRun r;
  bool was = false;
  r.w = watch(st, growth_frames(s) * (st.family_size() + 2), s, [&](long f) {
    letter_tile& t = st.tile(0);
    if (t.anim.wiggle) {
      r.max_x = std::max(r.max_x, t.xscale);
      r.max_y = std::max(r.max_y, t.yscale);
      r.min_x = std::min(r.min_x, t.xscale);
      r.min_y = std::min(r.min_y, t.yscale);
    }
    if (was && !t.anim.wiggle) r.settled.push_back(f - 1);
    was = t.anim.wiggle;
    return std::find(presses.begin(), presses.end(), f) != presses.end() ? std::optional<int>(0)
                                                                         : std::nullopt;
  });
  EXPECT_FALSE(st.tile(0).anim.wiggle);
  EXPECT_EQ(st.tile(0).xscale, s);
  EXPECT_EQ(st.tile(0).yscale, s);
  r.sounds = st.take_sounds();
  return r;
}

int count_of(const std::vector<std::string>& lines, const std::string& suffix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.size() >= suffix.size() &&
           l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
  }));
}

struct DelayCase {
  double s;
  long fewest, most;  // frames by which a press while growing delays the next member
};
const DelayCase delay_cases[] = {{1, 2, 7}, {0.9, 2, 7}, {0.8, 1, 6}};

TEST(LetterTile, APressWhileGrowingSaysTheLetterTwiceAndDelaysTheNextMember) {
  for (const auto& c : delay_cases) {
    const long per = growth_frames(c.s);
    long fewest = 99, most = 0;
    // Frame 1 finds the tile still at scale 0; the last two growth frames are the next test's.
    for (long k = 2; k <= per - 2; ++k) {
      const TileRun r = press_first_tile("ttS", c.s, {k});
      const long delay = r.w.first_growth[1] - (per + 1);
      const std::string at =
          "s " + std::to_string(c.s) + ", press in growth frame " + std::to_string(k);
      EXPECT_GE(delay, c.fewest) << at;
      EXPECT_LE(delay, c.most) << at;
      fewest = std::min(fewest, delay);
      most = std::max(most, delay);
      // The rest of the sequence keeps its pace behind the delayed member.
      EXPECT_EQ(r.w.reached[1], r.w.first_growth[1] + per - 1) << at;
      EXPECT_EQ(r.w.first_growth[2], r.w.reached[1] + 1) << at;
      EXPECT_EQ(r.settled.size(), 1u) << at;
      EXPECT_EQ(count_of(r.sounds, "snd_alphabet_a 1"), 1) << at;
      EXPECT_EQ(count_of(r.sounds, "snd_alphabet_a 0"), 1) << at;
      EXPECT_EQ(r.sounds.front(), sound_line(std::min(k, 34L), "snd_alphabet_a", k <= 34 ? 0 : 1))
          << at;
      EXPECT_EQ(count_of(r.sounds, "snd_alphabet_b 1"), 1) << at;
      EXPECT_EQ(count_of(r.sounds, "snd_word 1"), 1) << at;
    }
    EXPECT_EQ(fewest, c.fewest) << "s " << c.s;
    EXPECT_EQ(most, c.most) << "s " << c.s;
  }
}

// Pressed in one of its last growth frames, a tile's first stretch would pull it back below
// `s` in every frame while its growth clamps it to `s`; the sequence must still go on and the
// wiggle still play out in full.
TEST(LetterTile, APressInTheLastGrowthFramesStillLetsTheSequenceGoOn) {
  for (double s : {1.0, 0.9, 0.8}) {
    const long per = growth_frames(s);
    for (long k = per - 2; k <= per; ++k) {
      const TileRun r = press_first_tile("tttS", s, {k});
      const std::string at =
          "s " + std::to_string(s) + ", press in growth frame " + std::to_string(k);
      for (int m = 1; m < 4; ++m) {
        ASSERT_GT(r.w.reached[m], 0) << at << ": member " << m << " never grew";
        EXPECT_EQ(r.w.reached[m], r.w.first_growth[m] + per - 1) << at;
      }
      EXPECT_LE(r.w.first_growth[1] - (per + 1), 10) << at;
      EXPECT_GT(r.w.ended[0], 0) << at;
      EXPECT_EQ(r.max_x, s + 0.05) << at;
      EXPECT_EQ(r.max_y, s + 0.05) << at;
      EXPECT_EQ(r.settled.size(), 1u) << at;
      EXPECT_EQ(r.sounds,
                (std::vector<std::string>{sound_line(34, "snd_alphabet_a", 1),
                                          sound_line(k, "snd_alphabet_a", 0),
                                          sound_line(r.w.first_growth[1] + 33, "snd_alphabet_b", 1),
                                          sound_line(r.w.first_growth[2] + 33, "snd_alphabet_c", 1),
                                          sound_line(r.w.first_growth[3] + 33, "snd_word", 1)}))
          << at;
    }
  }
}

TEST(LetterTile, APressOnAGrownTileWigglesAroundSWithoutDelayingAnyone) {
  for (double s : {1.0, 0.9, 0.8}) {
    const long per = growth_frames(s);
    const long first = per + 5, second = first + 60;
    // Presses during the first wiggle and during its settling do nothing.
    const TileRun r = press_first_tile("ttS", s, {first, first + 10, first + 37, second});
    const std::string at = "s " + std::to_string(s);
    EXPECT_EQ(r.w.reached, (std::vector<long>{per, 2 * per, 3 * per})) << at;
    EXPECT_EQ(r.settled, (std::vector<long>{first + 39, second + 40})) << at;
    EXPECT_EQ(r.max_x, s + 0.05) << at;
    EXPECT_EQ(r.max_y, s + 0.05) << at;
    EXPECT_EQ(r.min_x, s - 0.01 - 0.01 - 0.01 - 0.01) << at;
    EXPECT_EQ(r.min_y, s - 0.01 - 0.01 - 0.01 - 0.01) << at;
    EXPECT_EQ(r.sounds, (std::vector<std::string>{sound_line(34, "snd_alphabet_a", 1),
                                                  sound_line(first, "snd_alphabet_a", 0),
                                                  sound_line(per + 34, "snd_alphabet_b", 1),
                                                  sound_line(second, "snd_alphabet_a", 0),
                                                  sound_line(2 * per + 34, "snd_word", 1)}))
        << at;
  }
}

TEST(LetterTile, AWaitingTileCannotBePressed) {
  Stage st("tt", 1);
  // Tile 0 waits only in frame 1, before its first growth; tile 1 waits for 67 frames.
  watch(st, 67, 1, [](long f) { return std::optional<int>(f == 1 ? 0 : 1); });
  EXPECT_EQ(st.take_sounds(), (std::vector<std::string>{"34 snd_alphabet_a 1"}));
  EXPECT_FALSE(st.tile(0).anim.wiggle);
  EXPECT_FALSE(st.tile(1).anim.wiggle);
}

}  // namespace
}  // namespace wg
