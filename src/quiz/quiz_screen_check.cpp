// The rules every screen's pieces and slots must keep so that a child can finish it: a quiz
// screen holds slots of its own track, every slot kind has a piece of its letter to fill it,
// pieces never stand without slots (they would move on at the first release), and no piece
// starts where it would fill its own slot at the first release anywhere.
#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "content/load_error.hpp"
#include "content/quiz_names.hpp"
#include "quiz/quiz_kinds.hpp"
#include "runtime/component.hpp"

namespace wg {

namespace {

struct QuizPart {
  std::size_t index;  // component index on the screen
  const Placement* placement;
  Track track;
  char letter;
  int copy;  // slots only
};

// "quiz_slot:easy:a:2" -> track, letter and copy; the kind exists, so its name is well formed.
QuizPart parse_part(const Placement& p, std::size_t index) {
  const std::string& name = p.kind->name();
  const std::string_view rest = std::string_view(name).substr(p.kind->family().size() + 1);
  QuizPart part{index, &p, *parse_track(rest.substr(0, 4)), rest[5], 0};
  if (rest.size() > 7) part.copy = rest[7] - '0';
  return part;
}

Box placed_box(const Placement& p) {
  const Picture& pic = p.kind->picture();
  double l = p.x - pic.ox * p.xscale, t = p.y - pic.oy * p.yscale;
  double r = l + pic.w * p.xscale, b = t + pic.h * p.yscale;
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return {l, t, r, b};
}

std::optional<Track> quiz_track_of(const std::string& screen) {
  for (Track t : tracks) {
    const std::string prefix = "rmquiz" + std::string(track_name(t));
    if (screen.size() > prefix.size() && screen.compare(0, prefix.size(), prefix) == 0) return t;
  }
  return std::nullopt;
}

std::string component(const QuizPart& p) {
  return "component " + std::to_string(p.index) + " '" + p.placement->kind->name() + "'";
}

void check_screen(const Screen& screen, const std::string& where) {
  std::vector<QuizPart> pieces, slots;
  for (std::size_t i = 0; i < screen.placements.size(); ++i) {
    const Placement& p = screen.placements[i];
    if (p.kind->family() == "quiz_piece") pieces.push_back(parse_part(p, i));
    if (p.kind->family() == "quiz_slot") slots.push_back(parse_part(p, i));
  }
  const auto quiz_track = quiz_track_of(screen.name);
  if (quiz_track && slots.empty()) throw LoadError(where + ": a quiz screen must hold slots");
  if (quiz_track) {
    std::vector<QuizPart> all = pieces;
    all.insert(all.end(), slots.begin(), slots.end());
    std::sort(all.begin(), all.end(),
              [](const QuizPart& a, const QuizPart& b) { return a.index < b.index; });
    for (const QuizPart& p : all) {
      if (p.track != *quiz_track)
        throw LoadError(where + ": " + component(p) + " belongs to the other track");
    }
  }
  for (Track t : tracks) {
    // Per letter: the pieces, and the distinct slot kinds that each need a drop of their own.
    std::map<char, int> piece_count;
    std::map<char, std::set<int>> slot_copies_used;
    for (const QuizPart& p : pieces) {
      if (p.track == t) ++piece_count[p.letter];
    }
    bool any_slot = false;
    for (const QuizPart& s : slots) {
      if (s.track != t) continue;
      any_slot = true;
      if (!piece_count.count(s.letter))
        throw LoadError(where + ": " + component(s) + " has no piece of its letter '" +
                        std::string(1, s.letter) + "' to fill it");
      slot_copies_used[s.letter].insert(s.copy);
    }
    if (!any_slot && !piece_count.empty())
      throw LoadError(where + ": pieces of the " + std::string(track_name(t)) +
                      " track but no slot of it: the screen would move on at the first release");
    for (const auto& [letter, copies] : slot_copies_used) {
      if (piece_count[letter] < static_cast<int>(copies.size()))
        throw LoadError(where + ": " + std::to_string(copies.size()) + " slot kinds of '" +
                        std::string(1, letter) + "' but only " +
                        std::to_string(piece_count[letter]) + " piece(s) to fill them");
    }
  }
  for (const QuizPart& p : pieces) {
    for (const QuizPart& s : slots) {
      if (s.track == p.track && s.letter == p.letter &&
          placed_box(*s.placement).contains({p.placement->x, p.placement->y}))
        throw LoadError(where + ": " + component(p) + " starts inside " + component(s) +
                        " and would fill it at the first release");
    }
  }
}

}  // namespace

void check_quiz_screens(const ScreenList& screens, const KindRegistry&, const std::string& file) {
  for (const Screen& screen : screens.all())
    check_screen(screen, file + ": screen '" + screen.name + "'");
}

}  // namespace wg
