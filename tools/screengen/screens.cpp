#include "screens.hpp"

#include <cctype>
#include <stdexcept>

#include "content/catalogue.hpp"
#include "looks.hpp"

namespace wg::gen {

namespace {

Comp backdrop(const char* name) {
  return {std::string("backdrop:") + name, 0, 0, 1, 1, layout::backdrop_depth};
}

Comp at(const std::string& kind, double x, double y) {
  return {kind, x, y};
}

// Centres of the entries of a menu: rows of at most `per_row`, centred.
std::vector<std::pair<double, double>> grid(std::size_t n, std::size_t per_row, double pitch_x,
                                            double pitch_y, double first_y) {
  std::vector<std::pair<double, double>> out;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t row = i / per_row, col = i % per_row;
    std::size_t in_row = std::min(per_row, n - row * per_row);
    double x = layout::width / 2 + (static_cast<double>(col) - (in_row - 1) / 2.0) * pitch_x;
    out.emplace_back(x, first_y + static_cast<double>(row) * pitch_y);
  }
  return out;
}

// Letter tiles of a word at target scale s, centred in one row; parts are kept apart by half
// a pitch.
std::vector<Comp> tile_row(const std::string& screen, const std::string& word, double s) {
  const double pitch = layout::tile_pitch * s;
  double span = 0;
  int letters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '_') continue;
    if (letters++) span += (word[i - 1] == '_') ? pitch * 1.5 : pitch;
  }
  const double left = layout::width / 2 - span / 2;
  const double half = layout::tile * s / 2;
  if (left - half < layout::row_margin)
    throw std::runtime_error("screen '" + screen + "': the tiles of '" + word +
                             "' do not fit in one row at scale " + std::to_string(s));
  std::vector<Comp> tiles;
  double x = left;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '_') continue;
    if (!tiles.empty()) x += (word[i - 1] == '_') ? pitch * 1.5 : pitch;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    tiles.push_back(at(std::string("letter_tile:") + c, x, layout::tile_row_y));
  }
  return tiles;
}

}  // namespace

void add_intro(Builder& b, const Menus& menus) {
  std::vector<Comp> comps = {backdrop("intro"), at("picture:garden", layout::width / 2, 460),
                             at("intro_timer", 0, 0)};
  add_ads(comps, AdSpot::launch);
  b.screen(menus.intro, std::move(comps));
}

void add_menus(Builder& b, const Menus& menus) {
  for (const auto& m : menus.menus) {
    std::vector<Comp> comps = {backdrop("menu"), at("quit_button", layout::edge, layout::edge)};
    if (m.screen == "rm_main_menu")
      comps.push_back(at("rate_button", layout::width - layout::edge, layout::edge));
    double size;
    std::vector<std::pair<double, double>> places;
    if (m.entries.size() <= 2) {
      size = 420;
      places = grid(m.entries.size(), 2, 540, 0, 500);
    } else if (m.entries.size() <= 6) {
      size = 280;
      places = grid(m.entries.size(), 3, 340, 320, 330);
    } else {
      size = 220;
      places = grid(m.entries.size(), 5, 260, 240, 280);
    }
    for (std::size_t i = 0; i < m.entries.size(); ++i) {
      const auto& e = m.entries[i];
      add_menu_entry(b, e.entry, size);
      const std::string kind = "menu_button:" + e.target;
      b.kind(kind, "menu:" + e.entry);
      comps.push_back(at(kind, places[i].first, places[i].second));
    }
    add_ads(comps, menu_ad_spot(m.screen));
    b.screen(m.screen, std::move(comps));
  }
}

void add_learn_screens(Builder& b, const LearnContent& learn) {
  add_learn_looks(b);
  for (const auto& c : learn.categories()) b.kind("word_speaker:" + c.name, "speaker");
  const auto& rows = learn.screens();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LearnScreen& r = rows[i];
    const LearnCategory* cat = nullptr;
    for (const auto& c : learn.categories()) {
      if (c.name == r.category) cat = &c;
    }
    add_card(b, r.word);
    std::vector<Comp> comps = {backdrop("learn"),
                               at("word_card:" + r.word, layout::card_x, layout::card_y)};
    for (auto& t : tile_row(r.screen, r.word, r.target_scale)) comps.push_back(std::move(t));
    comps.push_back(at("word_speaker:" + r.category, layout::speaker_x, layout::speaker_y));
    comps.push_back(
        at(cat && cat->close == "animals" ? "animals_close_button" : "learn_close_button",
           layout::edge, layout::edge));
    // Paging stays inside the run: no previous button on its first screen, no next on its last.
    if (i > 0 && rows[i - 1].group == r.group)
      comps.push_back(at("previous_button", layout::edge, layout::height - layout::edge));
    if (i + 1 < rows.size() && rows[i + 1].group == r.group)
      comps.push_back(
          at("next_button", layout::width - layout::edge, layout::height - layout::edge));
    add_ads(comps, AdSpot::lesson);
    b.screen(r.screen, std::move(comps));
  }
}

}  // namespace wg::gen
