#include "quiz/quiz_kinds.hpp"

#include "content/quiz_names.hpp"
#include "quiz/filled_letter.hpp"
#include "quiz/quiz_advance.hpp"
#include "quiz/quiz_piece.hpp"
#include "quiz/quiz_slot.hpp"

namespace wg {

namespace {

using Params = std::vector<std::string>;

std::optional<char> letter_param(const std::string& p) {
  if (p.size() == 1 && is_letter(p[0])) return p[0];
  return std::nullopt;
}

KindRegistry::Made refuse(const char* why) {
  KindRegistry::Made made;
  made.error = why;
  return made;
}

}  // namespace

void define_quiz_kinds(KindRegistry& kinds) {
  kinds.define("filled_letter", "", [](const Params& p) {
    auto letter = p.size() == 1 ? letter_param(p[0]) : std::nullopt;
    if (!letter) return refuse("the parameter must be one letter a to z");
    KindRegistry::Made made;
    made.factory = [sound = letter_sound(*letter)](const Kind& k) {
      return std::make_unique<filled_letter>(k, sound);
    };
    return made;
  });

  kinds.define("quiz_slot", "", [&kinds](const Params& p) {
    auto track = p.size() == 3 ? parse_track(p[0]) : std::nullopt;
    auto letter = track ? letter_param(p[1]) : std::nullopt;
    if (!letter) return refuse("the parameters must be TRACK:LETTER:COPY (easy or hard, a to z)");
    const int copies = slot_copies(*letter);
    if (p[2].size() != 1 || p[2][0] < '1' || p[2][0] > '0' + copies)
      return refuse(copies == 1
                        ? "this letter has copy 1 only"
                        : "the copy must be a number from 1 up to the letter's slot copies");
    const Kind* filled = kinds.get(filled_letter_kind_name(*letter));
    KindRegistry::Made made;
    made.factory = [filled](const Kind& k) { return std::make_unique<quiz_slot>(k, *filled); };
    return made;
  });

  kinds.define("quiz_advance", "", [](const Params& p) {
    auto track = p.size() == 1 ? parse_track(p[0]) : std::nullopt;
    if (!track) return refuse("the parameter must be the track, easy or hard");
    KindRegistry::Made made;
    made.factory = [t = *track](const Kind& k) { return std::make_unique<quiz_advance>(k, t); };
    return made;
  });

  kinds.define("quiz_piece", "", [&kinds](const Params& p) {
    auto track = p.size() == 2 ? parse_track(p[0]) : std::nullopt;
    auto letter = track ? letter_param(p[1]) : std::nullopt;
    if (!letter) return refuse("the parameters must be TRACK:LETTER (easy or hard, a to z)");
    auto targets = std::make_shared<PieceTargets>();
    for (int c = 1; c <= slot_copies(*letter); ++c)
      targets->own_slots.push_back(kinds.get(slot_kind_name(*track, *letter, c)));
    for (char l = 'a'; l <= 'z'; ++l) {
      for (int c = 1; c <= slot_copies(l); ++c)
        targets->track_slots.push_back(kinds.get(slot_kind_name(*track, l, c)));
    }
    targets->advance = kinds.get(advance_kind_name(*track));
    KindRegistry::Made made;
    made.factory = [targets](const Kind& k) { return std::make_unique<quiz_piece>(k, *targets); };
    return made;
  });
}

}  // namespace wg
