// Sound through SDL_mixer: each named clip (sounds/NAME.ogg) plays once on one of a fixed set
// of voices, chosen by choose_voice(). Clips are loaded on first use and kept in a cache
// bounded in bytes; a clip that is playing is never evicted. A clip whose decoded form would
// not fit the bound is never held: its length is read from its header before it is decoded,
// and it stays silent. While no sound plays the audio device rests (AudioRest): call
// rest_if_quiet() once a frame. With no audio device the player stays silent; a clip that
// cannot be loaded stays silent too. Each says so once on the log.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/sdl/audio_rest.hpp"
#include "platform/sdl/byte_lru.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/voice_choice.hpp"
#include "runtime/platform.hpp"

namespace wg {

class MixerSoundPlayer : public SoundPlayer {
 public:
  static constexpr int voice_count = 8;
  // Output buffer in sample frames: about 11 ms at 48 kHz, so a sound starts within a few
  // milliseconds of the frame that plays it.
  static constexpr int buffer_frames = 512;
  // Decoded clips at 48 kHz stereo take 192 kB a second: 4 MiB keeps the alphabet and the last
  // few dozen words. A clip that has gone is decoded again in about a millisecond.
  static constexpr std::size_t default_cache_bytes = std::size_t{4} << 20;

  // Reads sounds/NAME.ogg from `files` and says on `log` what stays silent; both must outlive
  // the player.
  MixerSoundPlayer(const SdlFiles& files, Log& log, std::size_t cache_bytes = default_cache_bytes);
  ~MixerSoundPlayer() override;
  MixerSoundPlayer(const MixerSoundPlayer&) = delete;
  MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

  void play(std::string_view name, int priority) override;
  void stop_all() override;
  // While the app is in the background or minimised; the device rests meanwhile.
  void pause();
  void resume();
  // Once a frame: lets the device rest once the last sound has been played out.
  void rest_if_quiet();
  // Whether rest_if_quiet() has nothing left to do: no device, or one that rests or never
  // does. Until then it is to be called at the frame rate.
  bool at_rest() const { return !open_ || !rest_ || rest_->settled(); }

  bool has_device() const { return open_; }
  int frequency() const { return frequency_; }
  std::size_t cached_bytes() const { return cache_.bytes(); }
  std::size_t cached_clips() const { return cache_.size(); }
  bool playing() const;
  // Whether the device rests; null without a device.
  const AudioRest* rest() const { return rest_ ? &*rest_ : nullptr; }

 private:
  Mix_Chunk* clip(const std::string& name);
  // Whether the clip at `path`, open in `rw`, may be decoded: its file and its decoded form
  // both within the cache's bound. Says why not on the log. Leaves `rw` at its start.
  bool fits(const std::string& name, const std::string& path, SDL_RWops* rw);
  void refuse(const std::string& name, const std::string& path, const std::string& why);
  bool chunk_playing(const ChunkPtr& chunk) const;

  const SdlFiles& files_;
  Log& log_;
  bool audio_subsystem_ = false;
  bool open_ = false;
  int frequency_ = 0;
  std::size_t bytes_per_second_ = 0;  // of a decoded clip: the device's rate and format
  ByteLru<std::string, ChunkPtr> cache_;
  std::array<Voice, voice_count> voices_{};
  std::array<const Mix_Chunk*, voice_count> on_voice_{};
  std::set<std::string, std::less<>> failed_;
  std::uint64_t started_ = 0;
  std::optional<AudioRest> rest_;
};

}  // namespace wg
