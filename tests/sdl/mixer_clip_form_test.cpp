// The player's clips on SDL's dummy audio driver, with the app's own recordings: held at their
// own rate (16 kHz mono), played as the very samples SDL_mixer's own loader makes of them for
// the device, and the device's copy of a clip freed once its voice is through with it, never
// while it plays.
#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lines_log.hpp"
#include "platform/sdl/clip_decoder.hpp"
#include "platform/sdl/mixer_sound_player.hpp"

namespace wg {
namespace {

class ClipFormTest : public testing::Test {
 protected:
  ClipFormTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Calls rest_if_quiet() as the frame loop does, every 5 ms, until the player has nothing
  // left to do; whether that came within two seconds.
  static bool frames_until_at_rest(MixerSoundPlayer& player) {
    for (int i = 0; i < 400; ++i) {
      player.rest_if_quiet();
      if (player.at_rest()) return true;
      SDL_Delay(5);
    }
    return false;
  }

  // The app's clip names: the letters first, then the words, each in order.
  static std::vector<std::string> clip_names() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(WG_SOURCE_ASSETS) / "sounds"))
      names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n.rfind("snd_alphabet_", 0) == 0; });
    return names;
  }

  const SdlFiles files{WG_SOURCE_ASSETS};
  test::LinesLog log;
};

TEST_F(ClipFormTest, ClipsAreHeldAtTheirOwnRateAndPlayedAsSdlMixerDecodesThemForTheDevice) {
  // The shortest kind (a letter), a word and one of the longest words; frames as sox counts
  // them.
  const struct {
    const char* name;
    std::size_t frames;
  } clips[] = {{"snd_alphabet_a", 4288}, {"snd_cheese", 11152}, {"snd_skateboard", 18000}};
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device()) << log.text();
  std::size_t held = 0;
  for (const auto& c : clips) {
    SCOPED_TRACE(c.name);
    player.play(c.name, 0);
    ASSERT_EQ(Mix_Playing(0), 1) << log.text();
    const std::size_t own = player.cached_bytes() - held;
    held = player.cached_bytes();
    EXPECT_EQ(own, c.frames * 2) << "16-bit mono";
    const Mix_Chunk* played = Mix_GetChunk(0);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(player.playing_bytes(), played->alen);
    // Six times the bytes at 48 kHz stereo (5.5 at 44.1 kHz), give or take the resampler's
    // last frames.
    EXPECT_NEAR(static_cast<double>(played->alen) / static_cast<double>(own),
                player.frequency() * 4.0 / 32000.0, 0.01);

    ChunkPtr loaded(
        Mix_LoadWAV_RW(files.open(std::string("sounds/") + c.name + ".ogg").release(), 1));
    ASSERT_NE(loaded, nullptr) << Mix_GetError();
    ASSERT_EQ(played->alen, loaded->alen);
    EXPECT_EQ(std::memcmp(played->abuf, loaded->abuf, loaded->alen), 0) << "the same samples";
    player.stop_all();
  }
  EXPECT_EQ(player.cached_clips(), 3u);
  EXPECT_EQ(log.text(), "");
}

TEST_F(ClipFormTest, EveryClipOfTheAppPlaysAsTheSamplesSdlMixersOwnLoaderMakes) {
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device()) << log.text();
  int compared = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(WG_SOURCE_ASSETS) / "sounds")) {
    const std::string name = entry.path().stem().string();
    player.play(name, 0);
    const Mix_Chunk* played = Mix_GetChunk(0);
    ChunkPtr loaded(Mix_LoadWAV_RW(files.open("sounds/" + name + ".ogg").release(), 1));
    ASSERT_TRUE(played && loaded) << name << ": " << log.text() << Mix_GetError();
    EXPECT_TRUE(played->alen == loaded->alen &&
                std::memcmp(played->abuf, loaded->abuf, loaded->alen) == 0)
        << name << ": " << played->alen << " bytes played, " << loaded->alen << " loaded";
    player.stop_all();
    ++compared;
  }
  EXPECT_GT(compared, 400);
  EXPECT_EQ(log.text(), "");
}

TEST_F(ClipFormTest, TheDevicesCopyIsFreedOnceItsVoiceIsThroughAndNeverBefore) {
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device()) << log.text();
  EXPECT_TRUE(frames_until_at_rest(player));
  EXPECT_EQ(player.playing_bytes(), 0u);

  // A letter (0.27 s) plays out: its copy stays while it plays, however often the frame loop
  // looks, and goes once it is through.
  player.play("snd_alphabet_a", 0);
  const Mix_Chunk* chunk = Mix_GetChunk(0);
  ASSERT_NE(chunk, nullptr);
  const std::size_t letter = player.playing_bytes();
  EXPECT_GT(letter, 5 * player.cached_bytes());
  EXPECT_FALSE(player.at_rest()) << "a copy to free later";
  player.rest_if_quiet();
  EXPECT_EQ(player.playing_bytes(), letter) << "still playing";
  EXPECT_EQ(Mix_GetChunk(0), chunk);
  ASSERT_TRUE(frames_until_at_rest(player));
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(player.playing_bytes(), 0u);
  EXPECT_EQ(player.cached_bytes(), 4288u * 2) << "the clip itself stays";

  // A paused voice keeps its copy: it has more to play.
  player.play("snd_alphabet_a", 0);
  player.pause();
  SDL_Delay(400);
  player.rest_if_quiet();
  EXPECT_EQ(player.playing_bytes(), letter);
  player.resume();
  EXPECT_TRUE(player.playing());
  player.stop_all();
  EXPECT_EQ(player.playing_bytes(), 0u) << "stopped: freed at once";

  // Eight voices of a long word share one copy; a louder letter takes the first voice, the
  // word's copy stays for the seven others; once the letter takes them all, it goes.
  player.play("snd_skateboard", 0);
  const std::size_t word = player.playing_bytes();
  EXPECT_GT(word, letter);
  for (int i = 1; i < 8; ++i) player.play("snd_skateboard", 0);
  EXPECT_EQ(player.playing_bytes(), word);
  for (int ch = 1; ch < 8; ++ch) EXPECT_EQ(Mix_GetChunk(ch)->abuf, Mix_GetChunk(0)->abuf);
  player.play("snd_alphabet_a", 1);
  EXPECT_EQ(player.playing_bytes(), word + letter);
  EXPECT_EQ(Mix_Playing(-1), 8);
  for (int i = 1; i < 8; ++i) player.play("snd_alphabet_a", 1);
  EXPECT_EQ(player.playing_bytes(), letter);
  EXPECT_EQ(Mix_Playing(-1), 8);
  player.stop_all();
  EXPECT_EQ(player.playing_bytes(), 0u);
  EXPECT_TRUE(frames_until_at_rest(player));
  EXPECT_EQ(log.text(), "");
}

TEST_F(ClipFormTest, TheCacheHoldsTheAlphabetAndDozensOfWordsInAMebibyte) {
  const std::vector<std::string> names = clip_names();
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device()) << log.text();
  std::size_t most = 0;
  for (const std::string& name : names) {
    player.play(name, 0);
    player.stop_all();
    most = std::max(most, player.cached_clips());
    EXPECT_LE(player.cached_bytes(), MixerSoundPlayer::default_cache_bytes()) << name;
  }
  EXPECT_EQ(log.text(), "") << "every clip of the app plays";
  // At 48 kHz stereo, 4 MiB held 37 to 39 of them.
  EXPECT_GE(most, 45u);
  EXPECT_GE(player.cached_clips(), 45u);
}

#ifdef __GLIBC__
// The cache counts a clip by its samples, so what a decoded clip takes is their size: not a
// buffer grown to twice it by the read that finds the end.
TEST_F(ClipFormTest, ADecodedClipTakesTheMemoryOfItsSamples) {
  const AdmitClip any = [](const PcmFormat&, std::uint64_t, bool, std::string&) { return true; };
  for (const char* name : {"snd_alphabet_a", "snd_cheese", "snd_skateboard"}) {
    SCOPED_TRACE(name);
    const RwPtr rw = files.open(std::string("sounds/") + name + ".ogg");
    ASSERT_NE(rw, nullptr);
    std::string why;
    const std::optional<Pcm> pcm = decode_clip(rw.get(), {48000, AUDIO_S16SYS, 2}, any, why);
    ASSERT_TRUE(pcm) << why;
    EXPECT_GE(malloc_usable_size(pcm->data.get()), pcm->bytes);
    EXPECT_LE(malloc_usable_size(pcm->data.get()), pcm->bytes + 64);
  }
}
#endif

}  // namespace
}  // namespace wg
