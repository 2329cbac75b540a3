// The quiz screens: the word's picture card at the top centre, one row of empty slots in
// reading order, and below it the pieces, scattered in a tidy band of one or two rows in an
// order that does not spell the word. Every screen is checked against the layout rules a
// child needs: nothing under the card or the close button, a finger's gap between any two
// slots or pieces, nothing that fills itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "content/catalogue.hpp"
#include "content/quiz_content.hpp"
#include "looks.hpp"
#include "runtime/geometry.hpp"
#include "screens.hpp"

namespace wg::gen {

namespace {

constexpr double card_scale = 0.65;  // the learn card at about 300 across
constexpr double card_x = layout::width / 2, card_y = 200;
constexpr double slot_y = 480;
constexpr double slot_pitch = 154;   // at most; long words close up
constexpr double side_margin = 70;   // slots and pieces stay this far from the sides
constexpr double piece_pitch = 168;  // between neighbours in a row of pieces
constexpr int row_capacity = 7;
constexpr double one_row_y = 745;
constexpr double two_rows_y[2] = {680, 852};
constexpr double jitter = 12;  // a little scatter about each place in the band
// Between the boxes of any two pieces or slots, and of those and the card or the close button:
// 8 dp on the phone the sizes are made for (quiz_looks.cpp), so that a finger meant for one
// does not land on its neighbour.
constexpr double min_gap = 20;

// A fixed pseudo-random sequence per screen, the same on every machine (splitmix64).
class Scatter {
 public:
  explicit Scatter(const std::string& key) {
    for (unsigned char c : key) state_ = (state_ ^ c) * 0x100000001b3ull;  // FNV-1a
  }
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  // A whole number of design units in [-r, r].
  double offset(double r) {
    return static_cast<double>(below(static_cast<std::size_t>(2 * r + 1))) - r;
  }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

// The letters of the word as they stand in the order of the pieces, extra pieces left out.
std::string spelled(const std::string& order, const std::string& word) {
  std::string out;
  for (char c : order) {
    if (word.find(c) != std::string::npos) out += c;
  }
  return out;
}

// Letters of the word that the order of the pieces puts in their own place in the word.
std::size_t in_place(const std::string& order, const std::string& word) {
  const std::string s = spelled(order, word);
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) n += s[i] == word[i];
  return n;
}

// An order of the pieces that does not spell the word and leaves few letters in their place,
// so that no piece already stands below its own slot by the order alone.
std::string shuffled_pieces(const QuizScreen& q, Scatter& rng, const std::string& where) {
  std::string order = q.word + q.extra, best;
  std::size_t best_in_place = q.word.size() + 1;
  for (int attempt = 0; attempt < 200 && best_in_place > q.word.size() / 4; ++attempt) {
    for (std::size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[rng.below(i + 1)]);
    const std::size_t n = in_place(order, q.word);
    if (n < best_in_place && spelled(order, q.word) != q.word) {
      best = order;
      best_in_place = n;
    }
  }
  if (best.empty())
    throw std::runtime_error(where + ": no order of the pieces avoids spelling the word");
  return best;
}

struct Placed {
  std::string kind;
  char letter;
  double x, y, size;
  bool piece;
};

Box box_of(const Placed& p) {
  const double h = p.size / 2;
  return {p.x - h, p.y - h, p.x + h, p.y + h};
}

// The shortest distance between two boxes, 0 where they touch or overlap.
double gap_between(const Box& a, const Box& b) {
  const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
  const double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
  return std::hypot(dx, dy);
}

void check_layout(const std::vector<Placed>& parts, const Box& card, const std::string& where) {
  const double e = layout::edge, h = layout::button / 2;
  const Box close{e - h, e - h, e + h, e + h};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Placed& p = parts[i];
    const Box b = box_of(p);
    if (b.left < side_margin || b.right > layout::width - side_margin || b.top < 0 ||
        b.bottom > layout::height)
      throw std::runtime_error(where + ": '" + p.kind + "' leaves the screen's band");
    if (gap_between(b, card) < min_gap || gap_between(b, close) < min_gap)
      throw std::runtime_error(where + ": '" + p.kind + "' stands under the card or a button");
    for (std::size_t j = 0; j < i; ++j) {
      const Placed& o = parts[j];
      if (gap_between(b, box_of(o)) < min_gap)
        throw std::runtime_error(where + ": '" + p.kind + "' and '" + o.kind + "' are too close");
      const Placed& slot = p.piece ? o : p;
      const Placed& piece = p.piece ? p : o;
      if (p.piece != o.piece && slot.letter == piece.letter &&
          box_of(slot).contains({piece.x, piece.y}))
        throw std::runtime_error(where + ": '" + piece.kind + "' starts inside its own slot");
    }
  }
}

std::vector<Comp> quiz_screen(Track track, const QuizScreen& q, const QuizSizes& sizes,
                              const std::string& where) {
  Scatter rng(std::string(track_name(track)) + ':' + q.word);
  std::vector<Placed> parts;

  const std::size_t n = q.word.size();
  const double pitch = n < 2 ? 0
                             : std::min(slot_pitch, (layout::width - 2 * side_margin - sizes.slot) /
                                                        static_cast<double>(n - 1));
  const double first_slot = layout::width / 2 - pitch * static_cast<double>(n - 1) / 2;
  int copies_used[26] = {};
  for (std::size_t i = 0; i < n; ++i) {
    const char c = q.word[i];
    const int copy = ++copies_used[c - 'a'];
    parts.push_back({slot_kind_name(track, c, copy), c, first_slot + pitch * static_cast<double>(i),
                     slot_y, sizes.slot, false});
  }

  const std::string order = shuffled_pieces(q, rng, where);
  const int rows = order.size() <= row_capacity ? 1 : 2;
  if (order.size() > 2 * row_capacity)
    throw std::runtime_error(where + ": " + std::to_string(order.size()) +
                             " pieces do not fit in two rows");
  const std::size_t first_row = (order.size() + 1) / 2;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const bool second = rows == 2 && i >= first_row;
    const std::size_t in_row = rows == 1 ? order.size()
                               : second  ? order.size() - first_row
                                         : first_row;
    const std::size_t col = second ? i - first_row : i;
    const double x = layout::width / 2 +
                     (static_cast<double>(col) - static_cast<double>(in_row - 1) / 2) * piece_pitch;
    const double y = rows == 1 ? one_row_y : two_rows_y[second ? 1 : 0];
    parts.push_back({piece_kind_name(track, order[i]), order[i], x + rng.offset(jitter),
                     y + rng.offset(jitter), sizes.piece, true});
  }

  const double half_card = layout::card * card_scale / 2;
  check_layout(parts,
               {card_x - half_card, card_y - half_card, card_x + half_card, card_y + half_card},
               where);

  std::vector<Comp> comps = {{"backdrop:quiz", 0, 0, 1, 1, layout::backdrop_depth},
                             {"word_card:" + q.word, card_x, card_y, card_scale, card_scale}};
  for (const Placed& p : parts) comps.push_back({p.kind, p.x, p.y});
  comps.push_back({"quiz_close_button", layout::edge, layout::edge});
  add_ads(comps, AdSpot::lesson);
  return comps;
}

}  // namespace

void add_quiz_screens(Builder& b, const Files& files, const LearnContent& learn) {
  const QuizContent quiz = QuizContent::load(files, "content", learn.card_sounds());
  const bool outlines[2] = {quiz.track(Track::easy).slot_outlines,
                            quiz.track(Track::hard).slot_outlines};
  const QuizSizes sizes = add_quiz_looks(b, outlines);
  for (Track t : tracks) {
    const auto& screens = quiz.track(t).screens;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      const std::string name = Catalogue::quiz_name(t == Track::hard, static_cast<int>(i) + 1);
      add_card(b, screens[i].word);
      b.screen(name, quiz_screen(t, screens[i], sizes,
                                 "screen '" + name + "' ('" + screens[i].word + "')"));
    }
  }
}

}  // namespace wg::gen
