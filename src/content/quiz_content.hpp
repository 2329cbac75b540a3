// The quiz content: for each track, the word of every quiz screen in screen-number order,
// with the extra pieces of letters not in the word, and whether the track's slots show a
// faint outline of their letter. Read from assets/content/quiz/easy.json and hard.json.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/quiz_names.hpp"
#include "runtime/files.hpp"

namespace wg {

struct QuizScreen {
  std::string word;   // one part, letters a to z, a word of card_sounds
  std::string extra;  // letters of extra pieces, none of them in the word
};

struct QuizTrack {
  Track track = Track::easy;
  bool slot_outlines = false;
  std::vector<QuizScreen> screens;  // screens[n - 1] is screen n of the track
};

class QuizContent {
 public:
  // Reads DIR/quiz/<track>.json for both tracks; every word needs its picture card, that is a
  // row in `card_sounds`. Throws LoadError naming the file and the screen at the first fault.
  static QuizContent load(const Files& files, const std::string& dir,
                          const std::map<std::string, std::string>& card_sounds);
  static QuizTrack load_track(const Files& files, std::string_view path, Track track,
                              const std::map<std::string, std::string>& card_sounds);

  const QuizTrack& track(Track t) const { return t == Track::easy ? easy_ : hard_; }

 private:
  QuizTrack easy_, hard_;
};

}  // namespace wg
