#include "platform/sdl/mixer_sound_player.hpp"

#include <cstdio>
#include <string>

#include "platform/sdl/clip_decoder.hpp"
#include "platform/sdl/library_messages.hpp"

namespace wg {

std::size_t MixerSoundPlayer::default_cache_bytes() {
  return clips_in_own_form() ? std::size_t{1} << 20 : std::size_t{4} << 20;
}

MixerSoundPlayer::MixerSoundPlayer(const SdlFiles& files, Log& log, std::size_t cache_bytes,
                                   std::size_t playing_bytes)
    : files_(files), log_(log), playing_bound_(playing_bytes), cache_(cache_bytes) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.line(std::string("wordgarden: no sound (") + SDL_GetError() + "); running silently");
    return;
  }
  audio_subsystem_ = true;
  drop_alsa_messages();  // the line below says it, if no device opens
  Mix_Init(MIX_INIT_OGG);
  const AudioStatuses before = audio_statuses();
  for (int rate : {48000, 44100}) {
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, buffer_frames, nullptr, 0) == 0) {
      open_ = true;
      break;
    }
  }
  if (!open_) {
    log_.line(std::string("wordgarden: no sound device (") + Mix_GetError() +
              "); running silently");
    return;
  }
  Mix_QuerySpec(&device_.rate, &device_.format, &device_.channels);
  Mix_AllocateChannels(voice_count);
  rest_.emplace(
      driver_may_rest(SDL_GetCurrentAudioDriver()) ? opened_device(before, audio_statuses()) : 0);
}

MixerSoundPlayer::~MixerSoundPlayer() {
  if (open_) {
    rest_.reset();
    Mix_HaltChannel(-1);
    for (OnVoice& on : on_voice_) release(on);
    cache_.clear();
    Mix_CloseAudio();
  }
  if (audio_subsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool MixerSoundPlayer::clip_playing(const Pcm& clip) const {
  for (int i = 0; i < voice_count; ++i) {
    if (on_voice_[static_cast<std::size_t>(i)].clip == &clip && Mix_Playing(i)) return true;
  }
  return false;
}

void MixerSoundPlayer::free_played() {
  // A voice that no longer plays (paused ones do) has mixed its last samples: SDL_mixer counts
  // them down only after it has read them. Freeing the chunk takes the audio lock, so the
  // mixer is not in the middle of a buffer either.
  for (int i = 0; i < voice_count; ++i) {
    OnVoice& on = on_voice_[static_cast<std::size_t>(i)];
    if (on.chunk && !Mix_Playing(i)) release(on);
  }
}

void MixerSoundPlayer::release(OnVoice& on) {
  on.chunk.reset();  // first: it takes the audio lock, after which the mixer reads none of it
  on.converted.reset();
  on.clip = nullptr;
}

void MixerSoundPlayer::refuse(const std::string& name, const std::string& path,
                              const std::string& why) {
  failed_.insert(name);
  log_.line("wordgarden: sound '" + name + "' (" + files_.name(path) + "): " + why +
            "; it stays silent");
}

bool MixerSoundPlayer::admit(const PcmFormat& format, std::uint64_t frames, bool from_header,
                             std::string& why) const {
  const std::size_t held = static_cast<std::size_t>(frames) * format.frame_bytes();
  const std::size_t played = converted_bytes(frames, format, device_);
  if (held <= cache_.max_bytes() && played <= playing_bound_) return true;
  char length[32];
  std::snprintf(length, sizeof length, "%.4g",
                static_cast<double>(frames) / static_cast<double>(format.rate));
  if (held > cache_.max_bytes()) {
    why = from_header ? std::string(length) +
                            " s long: decoded it would take more than the sound cache's " +
                            std::to_string(cache_.max_bytes()) + " bytes"
                      : std::to_string(held) + " bytes decoded, more than the sound cache's " +
                            std::to_string(cache_.max_bytes());
  } else {
    why = std::string(length) + " s long: played it would take more than the " +
          std::to_string(playing_bound_) + " bytes a playing sound may take";
  }
  return false;
}

const Pcm* MixerSoundPlayer::clip(const std::string& name) {
  if (Pcm* cached = cache_.find(name)) return cached;
  if (failed_.count(name)) return nullptr;
  const std::string path = "sounds/" + name + ".ogg";
  RwPtr rw = files_.open(path);
  if (!rw) {
    refuse(name, path, SDL_GetError());
    return nullptr;
  }
  // A clip takes at least as many bytes decoded as in its file (compressed, or PCM), so a file
  // over the bound is refused unread.
  const std::size_t bound = cache_.max_bytes();
  const Sint64 size = SDL_RWsize(rw.get());
  if (size > 0 && static_cast<std::size_t>(size) > bound) {
    refuse(name, path,
           "its file has " + std::to_string(size) + " bytes, more than the sound cache's " +
               std::to_string(bound));
    return nullptr;
  }
  std::string why;
  std::optional<Pcm> pcm = decode_clip(
      rw.get(), device_,
      [this](const PcmFormat& format, std::uint64_t frames, bool from_header, std::string& w) {
        return admit(format, frames, from_header, w);
      },
      why);
  if (!pcm) {
    refuse(name, path, why);
    return nullptr;
  }
  const std::size_t bytes = pcm->bytes;
  return &cache_.put(name, std::move(*pcm), bytes,
                     [this](const Pcm& c) { return clip_playing(c); });
}

void MixerSoundPlayer::play(std::string_view name, int priority) {
  if (!open_) return;
  free_played();
  const Pcm* pcm = clip(std::string(name));
  if (!pcm) return;
  for (int i = 0; i < voice_count; ++i) voices_[static_cast<std::size_t>(i)].busy = Mix_Playing(i);
  const auto voice = choose_voice(voices_, priority);
  if (!voice) return;
  const auto v = static_cast<std::size_t>(*voice);
  // The device's form of the clip, for this play and any other of the same clip meanwhile.
  OnVoice next{pcm, nullptr, nullptr};
  const bool in_device_form = pcm->format == device_;
  if (!in_device_form) {
    for (const OnVoice& on : on_voice_)
      if (on.clip == pcm && on.converted) next.converted = on.converted;
  }
  if (!in_device_form && !next.converted) {
    std::string why;
    std::optional<DeviceCopy> converted = convert(*pcm, device_, why);
    if (!converted) {
      const std::string n(name);
      cache_.erase(n);
      refuse(n, "sounds/" + n + ".ogg", "not converted for the device: " + why);
      return;
    }
    next.converted = std::make_shared<const DeviceCopy>(std::move(*converted));
  }
  Uint8* const bytes = next.converted ? next.converted->pages.data() : pcm->data.get();
  const std::size_t length = next.converted ? next.converted->bytes : pcm->bytes;
  next.chunk.reset(Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(length)));
  if (!next.chunk || Mix_PlayChannel(*voice, next.chunk.get(), 0) < 0) return;
  // The voice's last chunk goes: SDL_mixer halted it for the new one.
  std::swap(on_voice_[v], next);
  voices_[v] = {true, priority, ++started_};
  rest_->wake();
}

void MixerSoundPlayer::stop_all() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  free_played();
}

void MixerSoundPlayer::pause() {
  if (!open_) return;
  Mix_Pause(-1);
  rest_->rest();
}

void MixerSoundPlayer::resume() {
  if (!open_) return;
  Mix_Resume(-1);
  if (playing()) rest_->wake();
}

void MixerSoundPlayer::rest_if_quiet() {
  if (!open_) return;
  free_played();
  rest_->check(playing());
}

bool MixerSoundPlayer::at_rest() const {
  if (!open_) return true;
  for (const OnVoice& on : on_voice_)
    if (on.chunk) return false;
  return !rest_ || rest_->settled();
}

std::size_t MixerSoundPlayer::playing_bytes() const {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < on_voice_.size(); ++i) {
    const DeviceCopy* copy = on_voice_[i].converted.get();
    bool counted = false;
    for (std::size_t j = 0; j < i && !counted; ++j) counted = on_voice_[j].converted.get() == copy;
    if (copy && !counted) bytes += copy->bytes;
  }
  return bytes;
}

bool MixerSoundPlayer::playing() const {
  return open_ && Mix_Playing(-1) > 0;
}

}  // namespace wg
