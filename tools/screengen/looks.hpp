// The pictures of every kind, and the layout constants of the design space.
#pragma once

#include <string>

#include "builder.hpp"

namespace wg::gen {

namespace layout {
constexpr double width = 1600;
constexpr double height = 1000;
constexpr double backdrop_depth = 1000;
constexpr double button = 130;  // wiggle buttons, round
constexpr double edge = 95;     // button centres from the edges
constexpr double card = 460;    // the word card, square
constexpr double card_x = 800, card_y = 340;
constexpr double speaker = 170;
constexpr double speaker_x = 1270, speaker_y = 340;
// Letter tiles at scale 1: 142 units, so that at the smallest target scale, 0.8, a tile is
// still 113.6 units, 48 dp on a 6.5-inch 20:9 phone in landscape (14.8 units a millimetre).
constexpr double tile = 142;
constexpr double tile_pitch = 166;  // between tile centres at scale 1: 8 dp apart at 0.8
constexpr double tile_row_y = 720;  // one row of tiles
constexpr double row_margin = 40;   // a tile row stays this far from the sides
constexpr double tap_gap = 24;      // between a second row of tiles and the card or the buttons
}  // namespace layout

std::string hex(unsigned rgb);
// The pastel background of a letter tile, fixed per letter.
std::string letter_colour(char letter);

void add_backdrops(Builder& b);
void add_buttons(Builder& b);
void add_learn_looks(Builder& b);
void add_card(Builder& b, const std::string& word);
void add_menu_entry(Builder& b, const std::string& entry, double size);

}  // namespace wg::gen
