// The quiz tracks, the slot-copy table and the names of the quiz kinds, shared by the kinds,
// the screen check, the content loader and the screen generator.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wg {

enum class Track { easy, hard };

constexpr std::array<Track, 2> tracks = {Track::easy, Track::hard};

constexpr std::string_view track_name(Track t) {
  return t == Track::easy ? "easy" : "hard";
}

inline std::optional<Track> parse_track(std::string_view s) {
  if (s == "easy") return Track::easy;
  if (s == "hard") return Track::hard;
  return std::nullopt;
}

constexpr bool is_letter(char c) {
  return c >= 'a' && c <= 'z';
}

// How many slot kinds a letter has in each track, copies numbered 1 up to the count: enough
// for every repeated letter of the words a child meets here.
constexpr std::array<int, 26> slot_copies_table = {
    // a  b  c  d  e  f  g  h  i  j  k  l  m  n  o  p  q  r  s  t  u  v  w  x  y  z
    3, 2, 2, 3, 3, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 3, 1, 3, 4, 2, 2, 1, 2, 1, 2, 2};

constexpr int slot_copies(char letter) {
  return is_letter(letter) ? slot_copies_table[static_cast<std::size_t>(letter - 'a')] : 0;
}

constexpr int slot_kinds_per_track() {
  int n = 0;
  for (int c : slot_copies_table) n += c;
  return n;
}
static_assert(slot_kinds_per_track() == 54);

inline std::string piece_kind_name(Track t, char letter) {
  return "quiz_piece:" + std::string(track_name(t)) + ':' + letter;
}

inline std::string slot_kind_name(Track t, char letter, int copy) {
  return "quiz_slot:" + std::string(track_name(t)) + ':' + letter + ':' + std::to_string(copy);
}

inline std::string filled_letter_kind_name(char letter) {
  return std::string("filled_letter:") + letter;
}

inline std::string advance_kind_name(Track t) {
  return "quiz_advance:" + std::string(track_name(t));
}

inline std::string letter_sound(char letter) {
  return std::string("snd_alphabet_") + letter;
}

}  // namespace wg
