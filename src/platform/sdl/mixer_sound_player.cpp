#include "platform/sdl/mixer_sound_player.hpp"

#include <string>

namespace wg {

MixerSoundPlayer::MixerSoundPlayer(const SdlFiles& files, Log& log, std::size_t cache_bytes)
    : files_(files), log_(log), cache_(cache_bytes) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.line(std::string("wordgarden: no sound (") + SDL_GetError() + "); running silently");
    return;
  }
  audio_subsystem_ = true;
  Mix_Init(MIX_INIT_OGG);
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
  Mix_QuerySpec(&frequency_, nullptr, nullptr);
  Mix_AllocateChannels(voice_count);
}

MixerSoundPlayer::~MixerSoundPlayer() {
  if (open_) {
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

Mix_Chunk* MixerSoundPlayer::clip(const std::string& name) {
  if (ChunkPtr* cached = cache_.find(name)) return cached->get();
  if (failed_.count(name)) return nullptr;
  const std::string path = "sounds/" + name + ".ogg";
  RwPtr rw = files_.open(path);
  ChunkPtr chunk(rw ? Mix_LoadWAV_RW(rw.release(), 1) : nullptr);
  if (!chunk) {
    failed_.insert(name);
    log_.line("wordgarden: sound '" + name + "' (" + files_.name(path) + "): " + Mix_GetError() +
              "; it stays silent");
    return nullptr;
  }
  const std::size_t bytes = chunk->alen;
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
}

void MixerSoundPlayer::stop_all() {
  if (open_) Mix_HaltChannel(-1);
}

void MixerSoundPlayer::pause() {
  if (open_) Mix_Pause(-1);
}

void MixerSoundPlayer::resume() {
  if (open_) Mix_Resume(-1);
}

bool MixerSoundPlayer::playing() const {
  return open_ && Mix_Playing(-1) > 0;
}

}  // namespace wg
