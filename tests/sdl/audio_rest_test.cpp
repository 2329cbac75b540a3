// Which device SDL_mixer opened, told from the devices' statuses, and on which SDL audio
// drivers a device may rest. The resting itself is tested with the player
// (mixer_sound_player_test.cpp).
#include "platform/sdl/audio_rest.hpp"

#include <gtest/gtest.h>

namespace wg {
namespace {

TEST(AudioRest, TheOpenedDeviceIsTheOneThatPlaysNowAndDidNotBefore) {
  constexpr SDL_AudioStatus off = SDL_AUDIO_STOPPED, on = SDL_AUDIO_PLAYING,
                            held = SDL_AUDIO_PAUSED;
  const struct {
    const char* what;
    std::initializer_list<std::pair<int, SDL_AudioStatus>> before, after;
    SDL_AudioDeviceID found;
  } cases[] = {
      {"none opened", {}, {}, 0},
      {"the first", {}, {{1, on}}, 2},
      {"beside one playing already", {{0, on}}, {{0, on}, {3, on}}, 4},
      {"one opened paused and then started", {{5, held}}, {{5, on}}, 6},
      {"two at once: neither is known to be it", {}, {{1, on}, {2, on}}, 0},
      {"one that stopped is none", {{1, on}}, {{1, off}}, 0},
  };
  for (const auto& c : cases) {
    AudioStatuses before{}, after{};
    before.fill(off);
    after.fill(off);
    for (auto [i, s] : c.before) before[static_cast<std::size_t>(i)] = s;
    for (auto [i, s] : c.after) after[static_cast<std::size_t>(i)] = s;
    EXPECT_EQ(opened_device(before, after), c.found) << c.what;
  }
}

TEST(AudioRest, OnlyDevicesThatSdlsOwnAudioThreadFeedsMayRest) {
  for (const char* driver : {"pulseaudio", "alsa", "dummy", "disk"})
    EXPECT_TRUE(driver_may_rest(driver)) << driver;
  // PipeWire's driver mixes on PipeWire's own thread under the same lock.
  for (const char* driver : {"pipewire", "emscripten", "", "no-such-driver"})
    EXPECT_FALSE(driver_may_rest(driver)) << driver;
  EXPECT_FALSE(driver_may_rest(nullptr));
}

}  // namespace
}  // namespace wg
