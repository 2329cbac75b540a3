// The lesson's pictures and sounds as data: every card word has its own picture, the manifest
// covers every picture, and the layout of every screen suits a small finger on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/standin/standin_ads_layout.hpp"
#include "runtime/component.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

namespace fs = std::filesystem;
using test::source_assets;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Pictures, EveryCardWordHasItsOwnPictureAndTheManifestCoversEveryFile) {
  const fs::path dir = WG_SOURCE_DIR "/assets/pictures";
  std::set<std::string> listed;
  std::ifstream manifest(dir / "manifest.tsv");
  ASSERT_TRUE(manifest) << "manifest.tsv is missing";
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    if (!line.empty()) listed.insert(line.substr(0, line.find('\t')));
  }
  std::map<std::string, std::string> by_content;
  for (const auto& [word, sound] : source_assets().learn.card_sounds()) {
    const std::string file = "words/" + word + ".svg";
    ASSERT_TRUE(fs::is_regular_file(dir / file)) << file;
    EXPECT_TRUE(listed.count(file)) << file << " is not in the manifest";
    auto [it, fresh] = by_content.emplace(read(dir / file), word);
    EXPECT_TRUE(fresh) << word << " shows the same picture as " << it->second;
  }
  for (const auto& sub : {"words", "ui", "menu"}) {
    for (const auto& e : fs::directory_iterator(dir / sub)) {
      const std::string file = std::string(sub) + "/" + e.path().filename().string();
      EXPECT_TRUE(listed.count(file)) << file << " is not in the manifest";
      const std::string svg = read(e.path());
      for (const char* bad : {"<use", "clip-path", "<mask", "<filter", "currentColor"})
        EXPECT_EQ(svg.find(bad), std::string::npos) << file << " has " << bad;
    }
  }
}

// The phone the sizes are made for: 6.5 inches across, 20:9, held in landscape. The design
// space is letterboxed into it (uniform scale, bars beside it), so its height spans the phone's.
struct Phone {
  static constexpr double mm_per_inch = 25.4;
  double long_mm = 6.5 * mm_per_inch * 20 / std::hypot(20.0, 9.0);  // about 150.6 mm
  double short_mm = 6.5 * mm_per_inch * 9 / std::hypot(20.0, 9.0);  // about 67.7 mm
  // Design units per millimetre for a design space of w x h units.
  double units_per_mm(double w, double h) const { return std::max(w / long_mm, h / short_mm); }
  // Android's density-independent pixel: 1/160 inch.
  double dp(double w, double h) const { return mm_per_inch / 160 * units_per_mm(w, h); }
};

// Boxes of the components a child can tap, drag or drop on, at the scale they rest at (tiles
// at the screen's target scale `s`).
struct Target {
  std::string kind;
  Box box;
};

std::vector<Target> targets(const Screen& screen, double s) {
  static const std::set<std::string> families = {
      "menu_button",     "word_card",         "letter_tile",        "quit_button",
      "rate_button",     "quiz_close_button", "learn_close_button", "animals_close_button",
      "previous_button", "next_button",       "quiz_piece",         "quiz_slot"};
  std::vector<Target> out;
  for (const auto& p : screen.placements) {
    if (!families.count(p.kind->family())) continue;
    const Picture& pic = p.kind->picture();
    double sx = p.kind->family() == "letter_tile" ? s : p.xscale;
    double sy = p.kind->family() == "letter_tile" ? s : p.yscale;
    double l = p.x - pic.ox * sx, t = p.y - pic.oy * sy;
    out.push_back({p.kind->name(), {l, t, l + pic.w * sx, t + pic.h * sy}});
  }
  return out;
}

// The shortest distance between two boxes; 0 where they touch or overlap.
double distance(const Box& a, const Box& b) {
  const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
  const double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
  return std::hypot(dx, dy);
}

bool holds(const Screen& screen, const std::string& family) {
  for (const auto& p : screen.placements) {
    if (p.kind->family() == family) return true;
  }
  return false;
}

std::string group_of(const std::string& name) {
  if (name.rfind("rmquizeasy", 0) == 0) return "quiz easy";
  if (name.rfind("rmquizhard", 0) == 0) return "quiz hard";
  if (name.size() > 5 && name.compare(name.size() - 5, 5, "_menu") == 0) return name;
  return "learn";
}

// The smallest figures seen in one group of screens, and where.
struct Least {
  double value = 1e9;
  std::string where;
  void see(double v, const std::string& at) {
    if (v < value) value = v, where = at;
  }
};

TEST(Layout, EveryTargetIsAFingerWideOnAPhoneWithGapsAndClearOfTheBanner) {
  const AppData& d = source_assets();
  const double w = d.screen_data.width, h = d.screen_data.height;
  const Phone phone;
  const double per_mm = phone.units_per_mm(w, h), dp = phone.dp(w, h);
  const double finger = 48 * dp, gap = 8 * dp;
  // The stand-in's banner, which the tests and the desktop show, covers the real service's
  // 320 x 50 dp banner at the bottom centre of the phone.
  const Box banner = StandinAdsLayout{w, h}.banner(true);
  EXPECT_LE(banner.left, w / 2 - 160 * dp);
  EXPECT_GE(banner.right, w / 2 + 160 * dp);
  EXPECT_LE(banner.top, h - 50 * dp);
  std::printf(
      "phone 6.5\" 20:9 landscape: %.1f x %.1f mm, %.2f units/mm, 48 dp = %.1f units, "
      "8 dp = %.1f units\n",
      phone.long_mm, phone.short_mm, per_mm, finger, gap);

  std::map<std::string, std::array<Least, 3>> least;  // size, gap, banner distance
  for (const auto& screen : d.screens().all()) {
    const double s = d.learn_tables.scale_of(*d.screens().find(screen.name));
    const bool banner_shows = holds(screen, "banner_loader");
    auto& figures = least[group_of(screen.name)];
    const auto items = targets(screen, s);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Box& a = items[i].box;
      const std::string at = screen.name + " " + items[i].kind;
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= w && a.bottom <= h)
          << at << " leaves the screen";
      const double side = std::min(a.right - a.left, a.bottom - a.top);
      figures[0].see(side, at);
      EXPECT_GE(side, finger) << at << " is under 48 dp on the phone";
      if (banner_shows) {
        figures[2].see(distance(a, banner), at);
        EXPECT_GE(distance(a, banner), finger) << at << " is within a finger of the banner";
      }
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        const double apart = distance(a, items[j].box);
        figures[1].see(apart, at + " / " + items[j].kind);
        EXPECT_GE(apart, gap) << at << " is closer than 8 dp to " << items[j].kind;
      }
    }
  }
  for (const auto& [group, f] : least) {
    std::printf("%-16s smallest target %6.1f units (%.1f mm)  %s\n", group.c_str(), f[0].value,
                f[0].value / per_mm, f[0].where.c_str());
    std::printf("%-16s smallest gap    %6.1f units (%.1f mm)  %s\n", "", f[1].value,
                f[1].value / per_mm, f[1].where.c_str());
    if (!f[2].where.empty())
      std::printf("%-16s from banner     %6.1f units (%.1f mm)  %s\n", "", f[2].value,
                  f[2].value / per_mm, f[2].where.c_str());
  }
}

// A drop counts when the piece's origin, its middle, lies in the slot's box. That box must hold
// every point at which most of the piece lies over the slot's visible square (its first layer),
// and the square must be the whole picture, so that the box is what the child sees.
TEST(Layout, ADropWithMostOfThePieceOverTheSlotsSquareFillsIt) {
  const AppData& d = source_assets();
  Least margin;
  for (const auto& screen : d.screens().all()) {
    std::map<char, const Picture*> pieces;
    for (const auto& p : screen.placements) {
      if (p.kind->family() == "quiz_piece") pieces[p.kind->name().back()] = &p.kind->picture();
    }
    for (const auto& p : screen.placements) {
      if (p.kind->family() != "quiz_slot") continue;
      const Picture& slot = p.kind->picture();
      ASSERT_FALSE(slot.layers.empty()) << screen.name << " " << p.kind->name();
      const Layer& square = slot.layers.front();
      EXPECT_TRUE(square.x == 0 && square.y == 0 && square.w == slot.w && square.h == slot.h)
          << screen.name << " " << p.kind->name() << ": its visible square is not its box";
      const char letter = p.kind->name()[p.kind->name().size() - 3];
      ASSERT_TRUE(pieces.count(letter)) << screen.name << " " << p.kind->name();
      const Picture& piece = *pieces[letter];
      for (const auto [v, pw, half] :
           {std::array{square.w * p.xscale, piece.w,
                       std::min(slot.ox, slot.w - slot.ox) * p.xscale},
            std::array{square.h * p.yscale, piece.h,
                       std::min(slot.oy, slot.h - slot.oy) * p.yscale}}) {
        // Sliding the piece off along one axis, the other fully over: the overlap along the
        // axis must stay above half the piece's area over the overlap across it.
        const double across = std::min(v, pw);
        const double need = pw * pw / 2 / across;
        ASSERT_LT(need, across) << screen.name << ": the slot is too small for most of a piece";
        const double furthest = (v + pw) / 2 - need;
        margin.see(half - furthest, screen.name + " " + p.kind->name());
        EXPECT_GE(half, furthest) << screen.name << " " << p.kind->name()
                                  << ": a drop with most of the piece over the slot misses";
      }
    }
  }
  std::printf("drop: the slot box reaches %.1f units beyond the furthest majority drop (%s)\n",
              margin.value, margin.where.c_str());
}

// A piece that lands becomes a filled letter that looks the same: same size, same tile colour.
TEST(Layout, APieceKeepsItsLookWhenItLands) {
  const AppData& d = source_assets();
  for (char c = 'a'; c <= 'z'; ++c) {
    for (const char* track : {"easy", "hard"}) {
      const auto piece_it = d.kinds.made().find(std::string("quiz_piece:") + track + ":" + c);
      const auto filled_it = d.kinds.made().find(std::string("filled_letter:") + c);
      ASSERT_TRUE(piece_it != d.kinds.made().end() && filled_it != d.kinds.made().end()) << c;
      const Kind *piece = piece_it->second.get(), *filled = filled_it->second.get();
      const Picture &p = piece->picture(), &f = filled->picture();
      EXPECT_EQ(p.w, f.w) << c;
      EXPECT_EQ(p.h, f.h) << c;
      ASSERT_EQ(p.layers.size(), f.layers.size()) << c;
      for (std::size_t i = 0; i < p.layers.size(); ++i) {
        EXPECT_EQ(p.layers[i].fill, f.layers[i].fill) << c << " layer " << i;
        EXPECT_EQ(p.layers[i].stroke, f.layers[i].stroke) << c << " layer " << i;
      }
    }
  }
}

}  // namespace
}  // namespace wg
