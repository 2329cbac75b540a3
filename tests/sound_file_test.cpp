// The format and length of a clip read from its first and last Ogg pages, as a decoder would
// find them: the real recordings, each read whole and through a tail that holds only the last
// page, and the start-up bound that holds them all.
#include "content/sound_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wg {
namespace {

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lengths measured apart from this reader (granule position / rate of each file's last
// page, read with Python's struct module).
TEST(SoundFile, ReadsTheFormatAndLengthOfTheRealClips) {
  const struct {
    const char* name;
    double seconds;
  } cases[] = {{"snd_race_car", 1.2248125}, {"snd_button", 0.045}, {"snd_alphabet_a", 0.268}};
  for (const auto& c : cases) {
    const std::string bytes = file_bytes(std::filesystem::path(WG_SOURCE_DIR "/assets/sounds") /
                                         (c.name + std::string(".ogg")));
    // The whole file, and a tail of the last page alone and a few bytes before it.
    for (const std::size_t tail : {bytes.size(), bytes.size() - bytes.rfind("OggS") + 5}) {
      const FileEnds ends{bytes.size(), bytes.substr(0, 512),
                          bytes.substr(bytes.size() - std::min(tail, bytes.size()))};
      const ClipLook look = read_clip_format(ends);
      ASSERT_TRUE(look.format) << c.name << ": " << look.fault;
      EXPECT_EQ(look.format->channels, 1u) << c.name;
      EXPECT_EQ(look.format->rate, 16000u) << c.name;
      EXPECT_DOUBLE_EQ(look.format->seconds, c.seconds) << c.name << " tail " << tail;
    }
  }
  double longest = 0;
  for (const auto& e : std::filesystem::directory_iterator(WG_SOURCE_DIR "/assets/sounds")) {
    const std::string bytes = file_bytes(e.path());
    const ClipLook look = read_clip_format({bytes.size(), bytes.substr(0, 512), bytes});
    ASSERT_TRUE(look.format) << e.path() << ": " << look.fault;
    longest = std::max(longest, look.format->seconds);
  }
  EXPECT_DOUBLE_EQ(longest, 1.2248125) << "the longest recording, which the bound is chosen by";
  EXPECT_LT(longest * 4, max_clip_seconds + 0.2);
}

}  // namespace
}  // namespace wg
