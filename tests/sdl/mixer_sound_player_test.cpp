// The SDL_mixer player on SDL's dummy audio driver: voices under the priority rule, the clip
// cache's bound (which no clip, however long, gets past), and silence, said once, for a missing
// device, a bad clip or a clip too long to hold.
#include "platform/sdl/mixer_sound_player.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "lines_log.hpp"
#include "temp_assets.hpp"

namespace wg {
namespace {

// A mono 16-bit WAV of a tone. SDL_mixer reads a clip by its content, so a WAV named .ogg
// stands in for a recording here.
std::string wav(double seconds, int rate = 22050) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  u32(36 + frames * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
  return out;
}

class MixerTest : public testing::Test {
 protected:
  MixerTest() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    assets.write("sounds/long.ogg", wav(3));
    assets.write("sounds/other.ogg", wav(3));
    assets.write("sounds/urgent.ogg", wav(3));
    assets.write("sounds/short.ogg", wav(0.2));
    assets.write("sounds/garbage.ogg", std::string(4000, 'x'));
  }
  test::TempAssets assets;
  const SdlFiles files{assets.dir()};
  test::LinesLog log;
};

TEST_F(MixerTest, OpensEightVoicesWithASmallBuffer) {
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device()) << log.text();
  EXPECT_TRUE(player.frequency() == 48000 || player.frequency() == 44100) << player.frequency();
  EXPECT_EQ(Mix_AllocateChannels(-1), 8);
  EXPECT_EQ(log.text(), "");
}

TEST_F(MixerTest, TheNinthSoundIsDroppedUnlessItOutranksAPriorityZeroOne) {
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device()) << log.text();
  for (int i = 0; i < 8; ++i) player.play("long", 0);
  EXPECT_EQ(Mix_Playing(-1), 8);
  // Each play has a chunk of its own, in the device's form.
  std::array<Mix_Chunk*, 8> first{};
  for (int ch = 0; ch < 8; ++ch) first[static_cast<std::size_t>(ch)] = Mix_GetChunk(ch);
  player.play("other", 0);  // no voice free: dropped
  for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(Mix_GetChunk(ch), first[static_cast<std::size_t>(ch)]);
  player.play("urgent", 1);  // takes the oldest priority-0 voice, the first
  EXPECT_NE(Mix_GetChunk(0), first[0]);
  for (int ch = 1; ch < 8; ++ch) EXPECT_EQ(Mix_GetChunk(ch), first[static_cast<std::size_t>(ch)]);
  EXPECT_EQ(Mix_Playing(-1), 8);
  player.stop_all();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_FALSE(player.playing());
}

TEST_F(MixerTest, PauseHoldsTheVoicesAndResumeLetsThemGoOn) {
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device());
  ASSERT_NE(player.rest(), nullptr);
  player.play("long", 0);
  player.pause();
  EXPECT_EQ(Mix_Paused(-1), 1);
  EXPECT_TRUE(player.rest()->resting()) << "the device rests at once in the background";
  player.resume();
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(player.playing());
  EXPECT_FALSE(player.rest()->resting()) << "a voice goes on";
  player.stop_all();
  player.pause();
  player.resume();
  EXPECT_TRUE(player.rest()->resting()) << "nothing to play: it stays at rest";
}

// Counts the buffers the mixer hands to the device, and which of them last held sound.
struct Loudness {
  std::atomic<std::uint64_t> buffers{0};
  std::atomic<std::uint64_t> last_loud{0};
  static void post(int, void* stream, int len, void* self) {
    auto* l = static_cast<Loudness*>(self);
    const auto* samples = static_cast<const std::int16_t*>(stream);
    const std::uint64_t n = l->buffers.fetch_add(1) + 1;
    for (int i = 0; i < len / 2; ++i) {
      if (samples[i] != 0) {
        l->last_loud = n;
        return;
      }
    }
  }
};

// Calls rest_if_quiet() as the frame loop does, every 5 ms, until the device rests; whether it
// did within two seconds.
bool frames_until_rest(MixerSoundPlayer& player) {
  for (int i = 0; i < 400; ++i) {
    player.rest_if_quiet();
    if (player.rest()->resting()) return true;
    SDL_Delay(5);
  }
  return false;
}

TEST_F(MixerTest, TheDeviceRestsOnlyOnceTheLastSoundIsThroughAndWakesForTheNext) {
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device());
  ASSERT_NE(player.rest(), nullptr);
  Loudness loud;
  ASSERT_NE(Mix_RegisterEffect(MIX_CHANNEL_POST, &Loudness::post, nullptr, &loud), 0);
  EXPECT_TRUE(frames_until_rest(player)) << "at rest from the start";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::uint64_t before = loud.buffers;
    player.play("short", 0);
    EXPECT_FALSE(player.rest()->resting()) << "woken by the sound itself, not a frame later";
    ASSERT_TRUE(frames_until_rest(player));
    EXPECT_FALSE(player.playing()) << "never while a sound plays";
    // The 0.2 s sound was mixed, every buffer of it, and at least two silent buffers after it
    // carried the last one through to the device.
    EXPECT_GT(loud.last_loud, before);
    EXPECT_GE(loud.buffers - loud.last_loud, 2u);
    const std::uint64_t mixed = player.rest()->buffers_mixed();
    SDL_Delay(60);
    EXPECT_EQ(player.rest()->buffers_mixed(), mixed) << "at rest, nothing is mixed";
  }
  Mix_UnregisterEffect(MIX_CHANNEL_POST, &Loudness::post);
  EXPECT_EQ(log.text(), "");
}

TEST_F(MixerTest, ClipsLoadOnceAndTheCacheKeepsToItsBoundButNeverDropsAPlayingClip) {
  // Room for about one and a half of the long clips at the device's rate.
  MixerSoundPlayer probe(files, log);
  ASSERT_TRUE(probe.has_device());
  probe.play("long", 0);
  const std::size_t one = probe.cached_bytes();
  probe.play("long", 0);
  EXPECT_EQ(probe.cached_clips(), 1u) << "loaded once";
  EXPECT_EQ(probe.cached_bytes(), one);
  probe.stop_all();

  MixerSoundPlayer player(files, log, one + one / 2);
  player.play("long", 0);
  player.play("other", 0);  // over the bound, but "long" is playing: both stay
  EXPECT_EQ(player.cached_clips(), 2u);
  EXPECT_EQ(Mix_Playing(-1), 2);
  player.stop_all();
  player.play("urgent", 0);  // nothing playing now: the older ones go
  EXPECT_EQ(player.cached_clips(), 1u);
  EXPECT_LE(player.cached_bytes(), one + one / 2);
  EXPECT_EQ(log.text(), "");
}

TEST_F(MixerTest, AMissingOrBrokenClipIsSilentAndSaidOnceEach) {
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device());
  for (int i = 0; i < 3; ++i) {
    player.play("snd_nowhere", 0);
    player.play("garbage", 1);
  }
  player.play("short", 0);
  EXPECT_EQ(Mix_Playing(-1), 1) << "the app goes on; good clips still play";
  // One line each, naming the sound and its file.
  ASSERT_EQ(log.lines.size(), 2u) << log.text();
  const std::pair<const char*, const char*> said[] = {{"snd_nowhere", "sounds/snd_nowhere.ogg"},
                                                      {"garbage", "sounds/garbage.ogg"}};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& line = log.lines[i];
    const std::string start = std::string("wordgarden: sound '") + said[i].first + "' (" +
                              files.name(said[i].second) + "): ";
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_GT(line.size(), start.size() + 17) << "with the reason: " << line;
    EXPECT_EQ(line.substr(line.size() - 17), "; it stays silent") << line;
  }
}

TEST_F(MixerTest, AClipTooLongForTheCacheIsNeverHeldAndSaidOnce) {
  // Clips are held at their own rate. Ten minutes of 8 kHz Ogg Vorbis would take 9.6 MB
  // decoded: its length is read from its header and it is refused before it is decoded. 25 s at
  // 16 kHz would fit the cache (800 kB) but take 4.8 MB in the device's form while it plays.
  // The WAVs: one whose file alone is over the bound, one whose file is not but whose decoded
  // form is (IMA ADPCM, four bits a sample: 441 kB in the file, 1.76 MB decoded, a length known
  // only once decoded).
  const auto sox = [&](const char* name, const std::string& how) {
    const std::filesystem::path path = assets.dir() / "sounds" / name;
    const std::string command = "sox -n " + how + " '" + path.string() + "' synth " +
                                (how.find("adpcm") != std::string::npos ? "40" : "600") +
                                " sine 440 vol 0.1 2>/dev/null";
    return std::system(command.c_str());
  };
  ASSERT_EQ(sox("ten_minutes.ogg", "-r 8000 -c 1 -C -1"), 0)
      << "needs sox (scripts/install-deps.sh --test)";
  ASSERT_EQ(sox("long_decoded.ogg", "-r 22050 -c 1 -t wav -e ima-adpcm"), 0);
  const std::string long_played = "sox -n -r 16000 -c 1 -C -1 '" +
                                  (assets.dir() / "sounds/long_played.ogg").string() +
                                  "' synth 25 sine 440 vol 0.1 2>/dev/null";
  ASSERT_EQ(std::system(long_played.c_str()), 0);
  assets.write("sounds/big_file.ogg", wav(100));
  const std::string cache = std::to_string(MixerSoundPlayer::default_cache_bytes());
  const std::string playing = std::to_string(MixerSoundPlayer::default_playing_bytes);
  const struct {
    const char* name;
    std::string why;
  } cases[] = {
      {"ten_minutes", "600 s long: decoded it would take more than the sound cache's " + cache},
      {"big_file", "its file has 4410044 bytes, more than the sound cache's " + cache},
      {"long_decoded", " bytes decoded, more than the sound cache's " + cache},
      {"long_played", "25 s long: played it would take more than the " + playing + " bytes"}};
  MixerSoundPlayer player(files, log);
  ASSERT_TRUE(player.has_device());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.lines.clear();
    for (int i = 0; i < 3; ++i) player.play(c.name, 1);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.cached_clips(), 0u);
    EXPECT_EQ(player.cached_bytes(), 0u);
    EXPECT_EQ(player.playing_bytes(), 0u);
    ASSERT_EQ(log.lines.size(), 1u) << log.text();
    const std::string start = std::string("wordgarden: sound '") + c.name + "' (" +
                              files.name(std::string("sounds/") + c.name + ".ogg") + "): ";
    EXPECT_EQ(log.lines[0].rfind(start, 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
  }
  player.play("short", 0);
  EXPECT_TRUE(player.playing()) << "the clips that fit still play";
  EXPECT_EQ(player.cached_clips(), 1u);
  EXPECT_LE(player.cached_bytes(), MixerSoundPlayer::default_cache_bytes());
}

TEST_F(MixerTest, WithNoAudioDeviceTheAppRunsOnSilentlyAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MixerSoundPlayer player(files, log);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(player.has_device());
  for (int i = 0; i < 5; ++i) player.play("long", 1);
  player.stop_all();
  player.pause();
  player.resume();
  EXPECT_FALSE(player.playing());
  ASSERT_EQ(log.lines.size(), 1u) << log.text();
  EXPECT_EQ(log.lines[0].rfind("wordgarden: no sound", 0), 0u) << log.lines[0];
  EXPECT_NE(log.lines[0].find("running silently"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace wg
