#include "platform/sdl/mixer_sound_player.hpp"

#include <cstdio>
#include <string>

#include "platform/sdl/library_messages.hpp"

namespace wg {

MixerSoundPlayer::MixerSoundPlayer(const SdlFiles& files, Log& log, std::size_t cache_bytes)
    : files_(files), log_(log), cache_(cache_bytes) {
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
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency_, &format, &channels);
  bytes_per_second_ = static_cast<std::size_t>(frequency_) * static_cast<std::size_t>(channels) *
                      (SDL_AUDIO_BITSIZE(format) / 8);
  Mix_AllocateChannels(voice_count);
  rest_.emplace(
      driver_may_rest(SDL_GetCurrentAudioDriver()) ? opened_device(before, audio_statuses()) : 0);
}

MixerSoundPlayer::~MixerSoundPlayer() {
  if (open_) {
    rest_.reset();
    Mix_HaltChannel(-1);
    cache_.clear();
    Mix_CloseAudio();
  }
  if (audio_subsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool MixerSoundPlayer::chunk_playing(const ChunkPtr& chunk) const {
  for (int i = 0; i < voice_count; ++i) {
    if (on_voice_[static_cast<std::size_t>(i)] == chunk.get() && Mix_Playing(i)) return true;
  }
  return false;
}

void MixerSoundPlayer::refuse(const std::string& name, const std::string& path,
                              const std::string& why) {
  failed_.insert(name);
  log_.line("wordgarden: sound '" + name + "' (" + files_.name(path) + "): " + why +
            "; it stays silent");
}

bool MixerSoundPlayer::fits(const std::string& name, const std::string& path, SDL_RWops* rw) {
  const std::size_t bound = cache_.max_bytes();
  // A clip takes more bytes decoded than in its file (compressed, or PCM at most at the
  // device's rate and depth), so a file over the bound is refused unread.
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0 && static_cast<std::size_t>(size) > bound) {
    refuse(name, path,
           "its file has " + std::to_string(size) + " bytes, more than the sound cache's " +
               std::to_string(bound));
    return false;
  }
  // The length from the header alone (for Ogg Vorbis the last page's position), without
  // decoding: opened as music, which decodes only as it plays. Unknown for a format SDL_mixer
  // plays only as a whole; then the decoded size is checked after decoding.
  if (Mix_Music* music = Mix_LoadMUSType_RW(rw, MUS_NONE, 0)) {
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    if (seconds > 0 &&
        seconds * static_cast<double>(bytes_per_second_) > static_cast<double>(bound)) {
      char length[32];
      std::snprintf(length, sizeof length, "%.4g", seconds);
      refuse(name, path,
             std::string(length) + " s long: decoded it would take more than the sound cache's " +
                 std::to_string(bound) + " bytes");
      return false;
    }
  }
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  return true;
}

Mix_Chunk* MixerSoundPlayer::clip(const std::string& name) {
  if (ChunkPtr* cached = cache_.find(name)) return cached->get();
  if (failed_.count(name)) return nullptr;
  const std::string path = "sounds/" + name + ".ogg";
  RwPtr rw = files_.open(path);
  if (rw && !fits(name, path, rw.get())) return nullptr;
  ChunkPtr chunk(rw ? Mix_LoadWAV_RW(rw.release(), 1) : nullptr);
  if (!chunk) {
    refuse(name, path, Mix_GetError());
    return nullptr;
  }
  const std::size_t bytes = chunk->alen;
  if (bytes > cache_.max_bytes()) {
    refuse(name, path,
           std::to_string(bytes) + " bytes decoded, more than the sound cache's " +
               std::to_string(cache_.max_bytes()));
    return nullptr;
  }
  return cache_
      .put(name, std::move(chunk), bytes, [this](const ChunkPtr& c) { return chunk_playing(c); })
      .get();
}

void MixerSoundPlayer::play(std::string_view name, int priority) {
  if (!open_) return;
  Mix_Chunk* chunk = clip(std::string(name));
  if (!chunk) return;
  for (int i = 0; i < voice_count; ++i) voices_[static_cast<std::size_t>(i)].busy = Mix_Playing(i);
  const auto voice = choose_voice(voices_, priority);
  if (!voice) return;
  const auto v = static_cast<std::size_t>(*voice);
  if (Mix_PlayChannel(*voice, chunk, 0) < 0) return;
  voices_[v] = {true, priority, ++started_};
  on_voice_[v] = chunk;
  rest_->wake();
}

void MixerSoundPlayer::stop_all() {
  if (open_) Mix_HaltChannel(-1);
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
  if (open_) rest_->check(playing());
}

bool MixerSoundPlayer::playing() const {
  return open_ && Mix_Playing(-1) > 0;
}

}  // namespace wg
