// One picture, one meaning: no button or menu entry shows the same picture as a card word, so
// a child who cannot read never sees a word's picture stand for something else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kPictures = WG_SOURCE_DIR "/assets/pictures";

// The drawing of a picture file: its text without the credit comment, which names the file.
std::string drawing(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return std::regex_replace(s.str(), std::regex("<!--[\\s\\S]*?-->"), "");
}

TEST(PictureMeaning, NoButtonOrMenuEntryShowsACardWordsPicture) {
  std::map<std::string, std::string> words;  // drawing -> word
  for (const auto& e : fs::directory_iterator(kPictures / "words"))
    words.emplace(drawing(e.path()), e.path().stem().string());
  ASSERT_GT(words.size(), 400u);
  for (const char* section : {"ui", "menu"}) {
    for (const auto& e : fs::directory_iterator(kPictures / section)) {
      auto same = words.find(drawing(e.path()));
      EXPECT_EQ(same, words.end())
          << section << "/" << e.path().filename().string()
          << " shows the picture of the card word " << (same == words.end() ? "" : same->second);
    }
  }
}

}  // namespace
