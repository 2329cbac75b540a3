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
constexpr double tile = 120;        // letter tiles at scale 1
constexpr double tile_pitch = 128;  // between tile centres at scale 1
constexpr double tile_row_y = 770;
constexpr double row_margin = 40;  // a tile row stays this far from the sides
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
