#include "platform/sdl/audio_rest.hpp"

#include <SDL_mixer.h>

namespace wg {

AudioStatuses audio_statuses() {
  AudioStatuses s{};
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = SDL_GetAudioDeviceStatus(static_cast<SDL_AudioDeviceID>(i + 1));
  return s;
}

SDL_AudioDeviceID opened_device(const AudioStatuses& before, const AudioStatuses& after) {
  SDL_AudioDeviceID found = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] != SDL_AUDIO_PLAYING || before[i] == SDL_AUDIO_PLAYING) continue;
    if (found) return 0;
    found = static_cast<SDL_AudioDeviceID>(i + 1);
  }
  return found;
}

bool driver_may_rest(const char* driver) {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  (void)driver;
  return false;
#else
  if (!driver) return false;
  for (std::string_view d : {"pulseaudio", "alsa", "sndio", "dsp", "jack", "disk", "dummy"})
    if (d == driver) return true;
  return false;
#endif
}

AudioRest::AudioRest(SDL_AudioDeviceID device) : device_(device) {
  // Counted after every mix, on the audio thread, with the device's lock held.
  if (device_ && !Mix_RegisterEffect(MIX_CHANNEL_POST, &AudioRest::count, nullptr, this))
    device_ = 0;
}

AudioRest::~AudioRest() {
  if (!device_) return;
  wake();
  Mix_UnregisterEffect(MIX_CHANNEL_POST, &AudioRest::count);
}

void AudioRest::count(int, void*, int, void* self) {
  static_cast<AudioRest*>(self)->mixed_.fetch_add(1, std::memory_order_release);
}

void AudioRest::check(bool playing) {
  if (!device_ || resting_) return;
  if (playing) {
    quiet_from_.reset();
    return;
  }
  const std::uint64_t mixed = buffers_mixed();
  if (!quiet_from_) quiet_from_ = mixed;
  if (mixed - *quiet_from_ >= quiet_buffers) rest();
}

void AudioRest::wake() {
  quiet_from_.reset();
  if (!resting_) return;
  resting_ = false;
  SDL_UnlockAudioDevice(device_);
}

void AudioRest::rest() {
  if (!device_ || resting_) return;
  // Waits for the mix under way, if any; the audio thread then waits at its next one.
  SDL_LockAudioDevice(device_);
  resting_ = true;
}

}  // namespace wg
