// Sound through SDL_mixer: each named clip (sounds/NAME.ogg) plays once on one of a fixed set
// of voices, chosen by choose_voice(). Clips are decoded on first use and kept in a cache
// bounded in bytes, in their own rate and channels (clip_decoder.hpp); a clip that is playing is
// never evicted. Each play converts its clip to the device's form (six times the bytes for a
// 16 kHz mono clip on a 48 kHz stereo device), and that copy is freed on the main thread once
// its voice is through with it. A clip whose decoded form would not fit the cache, or whose
// device form would not fit the bound for a playing clip, is never held: its length is read from
// its header before it is decoded, and it stays silent. While no sound plays the audio device
// rests (AudioRest): call rest_if_quiet() once a frame. With no audio device the player stays
// silent; a clip that cannot be loaded stays silent too. Each says so once on the log.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/sdl/audio_rest.hpp"
#include "platform/sdl/byte_lru.hpp"
#include "platform/sdl/clip_pcm.hpp"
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
  // Clips decoded at 16 kHz mono take 32 kB a second: 1 MiB keeps the alphabet and the last
  // few dozen words (about 50 of the app's clips). Where clips are held in the device's form
  // (clip_decoder.hpp: 192 kB a second at 48 kHz stereo), 4 MiB keeps as many. A clip that has
  // gone is decoded again in under a millisecond.
  static std::size_t default_cache_bytes();
  // The most one clip may take in the device's form while it plays: 21 s at 48 kHz stereo.
  static constexpr std::size_t default_playing_bytes = std::size_t{4} << 20;

  // Reads sounds/NAME.ogg from `files` and says on `log` what stays silent; both must outlive
  // the player.
  MixerSoundPlayer(const SdlFiles& files, Log& log, std::size_t cache_bytes = default_cache_bytes(),
                   std::size_t playing_bytes = default_playing_bytes);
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
  // does, and no played clip's copy left to free. Until then it is to be called at the frame
  // rate.
  bool at_rest() const;

  bool has_device() const { return open_; }
  int frequency() const { return device_.rate; }
  std::size_t cached_bytes() const { return cache_.bytes(); }
  std::size_t cached_clips() const { return cache_.size(); }
  std::size_t cache_bound() const { return cache_.max_bytes(); }
  // The bytes of the clips' copies in the device's form that the voices hold, each copy once.
  std::size_t playing_bytes() const;
  bool playing() const;
  // Whether the device rests; null without a device.
  const AudioRest* rest() const { return rest_ ? &*rest_ : nullptr; }

 private:
  // What a voice plays: the chunk SDL_mixer reads, over the clip's copy in the device's form
  // (none when the clip is held in that form already), shared by the voices that play the same
  // clip at once.
  struct OnVoice {
    const Pcm* clip = nullptr;
    std::shared_ptr<const DeviceCopy> converted;
    ChunkPtr chunk;  // declared last, so freed first: SDL_mixer lets go of it before its bytes
  };

  const Pcm* clip(const std::string& name);
  // Whether a clip of `frames` frames in `format` may be held: its decoded form within the
  // cache's bound and its device form within the playing bound.
  bool admit(const PcmFormat& format, std::uint64_t frames, bool from_header,
             std::string& why) const;
  void refuse(const std::string& name, const std::string& path, const std::string& why);
  bool clip_playing(const Pcm& clip) const;
  // Frees what the voices that are through have played.
  void free_played();
  static void release(OnVoice& on);

  const SdlFiles& files_;
  Log& log_;
  bool audio_subsystem_ = false;
  bool open_ = false;
  PcmFormat device_;
  std::size_t playing_bound_;
  ByteLru<std::string, Pcm> cache_;
  std::array<Voice, voice_count> voices_{};
  std::array<OnVoice, voice_count> on_voice_{};
  std::set<std::string, std::less<>> failed_;
  std::uint64_t started_ = 0;
  std::optional<AudioRest> rest_;
};

}  // namespace wg
