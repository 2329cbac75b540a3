// Rules every shipped picture keeps. Each picture the screen data can show is credited: it has
// a row in the picture manifest, it is named in ATTRIBUTION.md, and the licence text of its
// icon set ships beside it. One picture, one meaning: no button or menu entry shows the same
// picture as a card word, so a child who cannot read never sees a word's picture stand for
// something else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path assets() {
  return WG_SOURCE_DIR "/assets";
}
fs::path pictures() {
  return assets() / "pictures";
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The files below assets/pictures that some image layer of the screen data draws.
std::set<std::string> pictures_shown() {
  const std::string screens = read(assets() / "screens.json");
  const std::regex image("\"image\"\\s*:\\s*\"pictures/([^\"]+)\"");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(screens.begin(), screens.end(), image);
       it != std::sregex_iterator(); ++it)
    out.insert((*it)[1].str());
  return out;
}

// manifest.tsv: file -> licence column ("MIT", "Apache-2.0+own", "own", ...).
std::map<std::string, std::string> manifest() {
  std::istringstream in(read(pictures() / "manifest.tsv"));
  std::map<std::string, std::string> out;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
    if (fields.size() >= 5) out[fields[0]] = fields[4];
  }
  return out;
}

// The drawing of a picture file: its text without the credit comment, which names the file.
std::string drawing(const fs::path& p) {
  return std::regex_replace(read(p), std::regex("<!--[\\s\\S]*?-->"), "");
}

TEST(PictureCredits, EveryPictureTheScreensShowIsInTheManifestAndTheCredits) {
  const std::set<std::string> shown = pictures_shown();
  ASSERT_GT(shown.size(), 400u) << "no image layers found in assets/screens.json";
  const auto rows = manifest();
  const std::string credits = read(pictures() / "ATTRIBUTION.md");
  for (const std::string& file : shown) {
    EXPECT_TRUE(rows.count(file)) << file << " is shown but has no row in manifest.tsv";
    const bool in_table = credits.find("| " + file + " |") != std::string::npos;
    const bool in_list = credits.find("- " + file) != std::string::npos;
    EXPECT_TRUE(in_table || in_list) << file << " is shown but not named in ATTRIBUTION.md";
  }
}

TEST(PictureCredits, EveryLicenceInTheManifestShipsItsText) {
  const std::map<std::string, std::string> texts = {{"MIT", "MIT-fluent-emoji.txt"},
                                                    {"Apache-2.0", "Apache-2.0.txt"},
                                                    {"CC-BY-4.0", "CC-BY-4.0.txt"},
                                                    {"CC-BY-SA-4.0", "CC-BY-SA-4.0.txt"}};
  for (const auto& [file, licences] : manifest()) {
    std::istringstream each(licences);
    for (std::string licence; std::getline(each, licence, '+');) {
      if (licence == "own") continue;
      auto text = texts.find(licence);
      ASSERT_NE(text, texts.end()) << file << ": unknown licence " << licence;
      EXPECT_TRUE(fs::is_regular_file(pictures() / "LICENSES" / text->second))
          << file << ": " << licence << " but LICENSES/" << text->second << " is missing";
    }
  }
}

TEST(PictureMeaning, NoButtonOrMenuEntryShowsACardWordsPicture) {
  std::map<std::string, std::string> words;  // drawing -> word
  for (const auto& e : fs::directory_iterator(pictures() / "words"))
    words.emplace(drawing(e.path()), e.path().stem().string());
  ASSERT_GT(words.size(), 400u);
  for (const char* section : {"ui", "menu"}) {
    for (const auto& e : fs::directory_iterator(pictures() / section)) {
      auto same = words.find(drawing(e.path()));
      EXPECT_EQ(same, words.end())
          << section << "/" << e.path().filename().string()
          << " shows the picture of the card word " << (same == words.end() ? "" : same->second);
    }
  }
}

}  // namespace
