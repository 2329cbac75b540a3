// The pictures of the quiz kinds: slots are rounded outlines (with a faint glyph of their letter
// on tracks that show outlines), pieces bright tiles with their letter, filled letters the very
// tile of their piece, so that a piece keeps its look when it lands. Advances show nothing.
//
// Sizes, for a 6.5-inch 20:9 phone in landscape, where the letterboxed design space is 1000
// units over about 67.7 mm (14.8 units a millimetre, 48 dp = 112.5 units): pieces are 120 units
// across (8.1 mm) and slots 132 (8.9 mm). A slot's picture is its visible square, so its box is
// what the child sees; being larger than the piece, the box holds the piece's origin whenever
// most of the piece lies over the square.
#include "content/quiz_names.hpp"
#include "looks.hpp"
#include "screens.hpp"

namespace wg::gen {

using nlohmann::ordered_json;

namespace {

constexpr double slot_size = 132;
constexpr double piece_size = 120;
constexpr const char* ink = "#1d2b53";
constexpr const char* slot_ring = "#7f93bd";
constexpr const char* slot_face = "#ffffffa0";
constexpr const char* outline_ink = "#1d2b5333";

ordered_json square(double size, ordered_json layers) {
  return {
      {"w", size}, {"h", size}, {"ox", size / 2}, {"oy", size / 2}, {"layers", std::move(layers)}};
}

ordered_json tile(double size, const std::string& fill, double radius, const std::string& stroke,
                  double stroke_width) {
  return {{"type", "round_rect"},
          {"x", 0},
          {"y", 0},
          {"w", size},
          {"h", size},
          {"fill", fill},
          {"radius", radius},
          {"stroke", stroke},
          {"stroke_width", stroke_width}};
}

ordered_json glyph(char letter, double size, const std::string& fill) {
  return {{"type", "glyph"}, {"text", std::string(1, letter)},
          {"x", 0},          {"y", 0},
          {"w", size},       {"h", size},
          {"fill", fill}};
}

// Strong colours that the dark letter still stands out on, one per letter in turn.
std::string piece_colour(char letter) {
  static const unsigned palette[] = {0xff8a80, 0xffb74d, 0xffe14d, 0x7ee081,
                                     0x64c8ff, 0xa99bff, 0xff9ad5};
  return hex(palette[(letter - 'a') % 7]);
}

}  // namespace

QuizSizes add_quiz_looks(Builder& b, const bool (&outlines)[2]) {
  // Only the slot looks that some track shows.
  if (!outlines[0] || !outlines[1])
    b.picture(
        "slot:blank",
        square(slot_size, ordered_json::array({tile(slot_size, slot_face, 24, slot_ring, 6)})));
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::string l(1, c);
    if (outlines[0] || outlines[1])
      b.picture("slot:outline:" + l,
                square(slot_size, ordered_json::array({tile(slot_size, slot_face, 24, slot_ring, 6),
                                                       glyph(c, slot_size, outline_ink)})));
    const ordered_json piece =
        square(piece_size, ordered_json::array({tile(piece_size, piece_colour(c), 26, "#ffffff", 6),
                                                glyph(c, piece_size, ink)}));
    b.picture("piece:" + l, piece);
    b.picture("filled:" + l, piece);
    b.kind(filled_letter_kind_name(c), "filled:" + l);
  }
  for (Track t : tracks) {
    const bool outline = outlines[t == Track::hard];
    for (char c = 'a'; c <= 'z'; ++c) {
      for (int copy = 1; copy <= slot_copies(c); ++copy)
        b.kind(slot_kind_name(t, c, copy),
               outline ? "slot:outline:" + std::string(1, c) : "slot:blank");
      b.kind(piece_kind_name(t, c), "piece:" + std::string(1, c));
    }
    b.kind(advance_kind_name(t), "");
  }
  return {slot_size, piece_size};
}

}  // namespace wg::gen
