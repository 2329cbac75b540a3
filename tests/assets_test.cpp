// The lesson's pictures and sounds as data: every card word has its own picture, the manifest
// covers every picture, and the layout of every screen suits a small finger.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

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

// Boxes of the components a child can tap, at the scale they rest at (tiles at `s`).
struct Tappable {
  std::string kind;
  Box box;
};

std::vector<Tappable> tappables(const Screen& screen, double s) {
  static const std::set<std::string> families = {
      "menu_button",     "word_card",         "letter_tile",        "quit_button",
      "rate_button",     "quiz_close_button", "learn_close_button", "animals_close_button",
      "previous_button", "next_button",       "quiz_piece"};
  std::vector<Tappable> out;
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

TEST(Layout, TappableThingsFitTheScreenNeverOverlapAndSuitASmallFinger) {
  const AppData& d = source_assets();
  // About 9 mm on a 7-inch tablet whose 1600 design units span about 150 mm.
  const double min_size = 9.0 * 1600.0 / 150.0 * 0.9;
  for (const auto& screen : d.screens().all()) {
    const double s = d.learn_tables.scale_of(*d.screens().find(screen.name));
    const auto items = tappables(screen, s);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Box& a = items[i].box;
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= d.screen_data.width &&
                  a.bottom <= d.screen_data.height)
          << screen.name << ": " << items[i].kind << " leaves the screen";
      EXPECT_GE(std::min(a.right - a.left, a.bottom - a.top), min_size)
          << screen.name << ": " << items[i].kind << " is too small to tap";
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        const Box& b = items[j].box;
        bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        EXPECT_FALSE(overlap) << screen.name << ": " << items[i].kind << " overlaps "
                              << items[j].kind;
      }
    }
  }
}

}  // namespace
}  // namespace wg
