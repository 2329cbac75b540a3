#include "screens.hpp"

#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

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

// Where words too long for one row of tiles break into two: at a break a child can say.
constexpr std::pair<const char*, const char*> long_word_breaks[] = {
    {"blackboard", "black_board"},     {"helicopter", "heli_copter"},
    {"hippopotamus", "hippo_potamus"}, {"motorcycle", "motor_cycle"},
    {"rhinoceros", "rhino_ceros"},     {"skateboard", "skate_board"},
    {"stethoscope", "stetho_scope"},   {"strawberry", "straw_berry"},
    {"television", "tele_vision"},     {"thermometer", "thermo_meter"},
    {"toothbrush", "tooth_brush"},     {"watermelon", "water_melon"},
    {"wheelchair", "wheel_chair"},
};

std::vector<std::string> parts_of(const std::string& word) {
  std::vector<std::string> parts(1);
  for (char c : word) {
    if (c == '_')
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return parts;
}

// The width of one row holding these parts at `pitch`, with half a pitch more between parts.
double row_span(const std::vector<std::string>& parts, double pitch) {
  double span = 0;
  std::size_t letters = 0;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    letters += parts[p].size();
    if (p > 0) span += pitch * 0.5;
  }
  return span + pitch * static_cast<double>(letters - 1);
}

// Letter tiles of a word at target scale s, in reading order: one row under the card if the
// word fits, else two, broken between its parts or at its entry in `long_word_breaks`. The
// second row stands low, between the previous and next buttons, and keeps a gap from them and
// from the card.
std::vector<Comp> tile_rows(const std::string& screen, const std::string& word, double s) {
  const double pitch = layout::tile_pitch * s, size = layout::tile * s;
  const double room = layout::width - 2 * layout::row_margin - size;
  std::vector<std::string> parts = parts_of(word);
  if (row_span(parts, pitch) > room && parts.size() == 1) {
    for (const auto& [whole, broken] : long_word_breaks) {
      if (word == whole) parts = parts_of(broken);
    }
  }
  std::vector<std::vector<std::string>> rows(1);
  for (const auto& part : parts) {
    rows.back().push_back(part);
    if (rows.back().size() > 1 && row_span(rows.back(), pitch) > room) {
      rows.back().pop_back();
      rows.push_back({part});
    }
  }
  const auto refuse = [&](const std::string& why) {
    return std::runtime_error("screen '" + screen + "': the tiles of '" + word + "' " + why +
                              " at scale " + std::to_string(s));
  };
  if (rows.size() > 2) throw refuse("need more than two rows");
  if (row_span(rows[0], pitch) > room)
    throw refuse("do not fit in one row and have no break in long_word_breaks");
  const double beside_buttons =
      layout::width - 2 * (layout::edge + layout::button / 2 + layout::tap_gap) - size;
  if (rows.size() == 2 && row_span(rows[1], pitch) > beside_buttons)
    throw refuse("leave no room beside the buttons in their second row");

  const double card_bottom = layout::card_y + layout::card / 2;
  const double first_y =
      rows.size() == 1 ? layout::tile_row_y : card_bottom + layout::tap_gap + size / 2;
  std::vector<Comp> tiles;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double x = layout::width / 2 - row_span(rows[r], pitch) / 2;
    const double y = first_y + static_cast<double>(r) * (size + layout::tap_gap);
    for (std::size_t p = 0; p < rows[r].size(); ++p) {
      if (p > 0) x += pitch * 0.5;
      for (char c : rows[r][p]) {
        tiles.push_back(at(std::string("letter_tile:") + c, x, y));
        x += pitch;
      }
    }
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
    // The entries keep clear of the banner strip at the bottom (the stand-in's, 120 units
    // high, which covers a real 50 dp banner on a phone) by more than a finger's width, and of
    // the quit button and each other by 8 dp or more.
    double size;
    std::vector<std::pair<double, double>> places;
    if (m.entries.size() <= 2) {
      size = 420;
      places = grid(m.entries.size(), 2, 540, 0, 500);
    } else if (m.entries.size() <= 6) {
      size = 280;
      places = grid(m.entries.size(), 3, 340, 320, 280);
    } else {
      size = 220;
      places = grid(m.entries.size(), 5, 250, 250, 140);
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
    for (auto& t : tile_rows(r.screen, r.word, r.target_scale)) comps.push_back(std::move(t));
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
