// Silence that costs nothing. SDL 2's audio thread calls the mixer a hundred times a second
// for as long as the device is open, and a paused device still wakes as often to play
// silence. While no sound plays, the main thread therefore holds the device's lock: the audio
// thread waits on it and uses no time at all, and the device plays out what it was given and
// then nothing. It is let go the moment a sound starts, and the audio thread, already at the
// point of calling the mixer, mixes that sound at once. The device rests only after a few
// buffers of silence have been mixed since the last sound ended, so that every buffer that
// held sound has been handed to the device (through SDL's own conversion, if any) and nothing
// is cut. SDL itself pauses its Android devices the same way. Only with the drivers that feed
// the device from SDL's own audio thread: with PipeWire's, the lock is taken on PipeWire's
// loop thread, and on Android SDL's Java side takes it to pause, so there it would stall.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wg {

// The status of every SDL audio device id, to tell which device an opening call has opened.
using AudioStatuses = std::array<SDL_AudioStatus, 16>;
AudioStatuses audio_statuses();
// The device that plays now and did not before; 0 when there is none, or more than one.
SDL_AudioDeviceID opened_device(const AudioStatuses& before, const AudioStatuses& after);
// Whether a device of SDL's audio driver `driver` (SDL_GetCurrentAudioDriver(); may be null)
// may rest: a driver whose device SDL's own audio thread feeds, on a desktop.
bool driver_may_rest(const char* driver);

class AudioRest {
 public:
  // Silent buffers mixed after the last sound before the device rests: two carry everything
  // through SDL's conversion, one more for good measure (about 32 ms at 48 kHz).
  static constexpr std::uint64_t quiet_buffers = 3;

  // For the device SDL_mixer has open as `device` (0: none, and it never rests) on a driver
  // that may rest (driver_may_rest).
  explicit AudioRest(SDL_AudioDeviceID device);
  ~AudioRest();  // lets the device go, so that it can be closed
  AudioRest(const AudioRest&) = delete;
  AudioRest& operator=(const AudioRest&) = delete;

  // Once a frame, with whether any voice is playing (or paused on a voice): rests once the
  // last sound's buffers are through.
  void check(bool playing);
  // A sound has just started: the device goes on at once.
  void wake();
  // Rests now, whatever is queued: the app has gone to the background.
  void rest();

  bool resting() const { return resting_; }
  // Whether check() has nothing more to do: the device rests, or never does.
  bool settled() const { return resting_ || !device_; }
  // Buffers mixed so far; it stands still while the device rests.
  std::uint64_t buffers_mixed() const { return mixed_.load(std::memory_order_acquire); }

 private:
  static void count(int channel, void* stream, int len, void* self);

  SDL_AudioDeviceID device_;
  bool resting_ = false;
  std::optional<std::uint64_t> quiet_from_;  // buffers mixed when no sound was first seen
  std::atomic<std::uint64_t> mixed_{0};
};

}  // namespace wg
