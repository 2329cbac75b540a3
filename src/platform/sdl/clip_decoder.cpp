#include "platform/sdl/clip_decoder.hpp"

#include <cstring>
#include <memory>

#if WG_VORBISFILE
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>
#else
#include <SDL_mixer.h>
#endif

namespace wg {

#if WG_VORBISFILE

namespace {

std::size_t read_rw(void* out, std::size_t size, std::size_t count, void* rw) {
  return SDL_RWread(static_cast<SDL_RWops*>(rw), out, size, count);
}
int seek_rw(void* rw, ogg_int64_t offset, int whence) {
  return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, whence) < 0 ? -1 : 0;
}
long tell_rw(void* rw) {
  return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(rw)));
}

// `data` resized to `bytes` by SDL_realloc; false, with `data` as it was, when it cannot be.
bool resize(SdlBytes& data, std::size_t bytes) {
  Uint8* moved = static_cast<Uint8*>(SDL_realloc(data.get(), bytes));
  if (!moved) return false;
  (void)data.release();
  data.reset(moved);
  return true;
}

struct VorbisClose {
  void operator()(OggVorbis_File* vf) const {
    ov_clear(vf);
    delete vf;
  }
};

std::optional<Pcm> decode_wav(SDL_RWops* rw, const AdmitClip& admit, std::string& why) {
  SDL_AudioSpec loaded{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 0, &loaded, &data, &length)) {
    why = SDL_GetError();
    return std::nullopt;
  }
  Pcm pcm{{loaded.freq, loaded.format, loaded.channels}, SdlBytes(data), length};
  if (!admit(pcm.format, pcm.frames(), false, why)) return std::nullopt;
  return pcm;
}

std::optional<Pcm> decode_vorbis(SDL_RWops* rw, const AdmitClip& admit, std::string& why) {
  const ov_callbacks callbacks{&read_rw, &seek_rw, nullptr, &tell_rw};
  std::unique_ptr<OggVorbis_File, VorbisClose> vf(new OggVorbis_File{});
  if (ov_open_callbacks(rw, vf.get(), nullptr, 0, callbacks) < 0) {
    // ov_clear is for a file that opened.
    delete vf.release();
    why = "neither Ogg Vorbis nor WAV";
    return std::nullopt;
  }
  const vorbis_info* info = ov_info(vf.get(), -1);
  if (!info || info->channels <= 0 || info->rate <= 0) {
    why = "an Ogg Vorbis stream without its rate or channels";
    return std::nullopt;
  }
  const PcmFormat format{static_cast<int>(info->rate), AUDIO_S16SYS, info->channels};
  // The length from the header alone: the last page's position.
  const ogg_int64_t total = ov_pcm_total(vf.get(), -1);
  if (total > 0 && !admit(format, static_cast<std::uint64_t>(total), true, why))
    return std::nullopt;
  // Room for the length the header gives and one frame more, so that the read which finds the
  // end finds room and the buffer need not grow for it (which doubled every clip's memory).
  std::size_t capacity = total > 0 ? (static_cast<std::size_t>(total) + 1) * format.frame_bytes()
                                   : std::size_t{64} << 10;
  Pcm pcm{format, SdlBytes(static_cast<Uint8*>(SDL_malloc(capacity))), 0};
  for (;;) {
    if (pcm.data && pcm.bytes == capacity) {
      capacity *= 2;
      if (!resize(pcm.data, capacity)) pcm.data.reset();
    }
    if (!pcm.data) {
      why = "out of memory";
      return std::nullopt;
    }
    int section = 0;
    const long got = ov_read(vf.get(), reinterpret_cast<char*>(pcm.data.get() + pcm.bytes),
                             static_cast<int>(capacity - pcm.bytes),
                             SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: the decoding goes on after it
    if (got < 0) {
      why = "broken Ogg Vorbis data (" + std::to_string(got) + ")";
      return std::nullopt;
    }
    const vorbis_info* now = ov_info(vf.get(), section);
    if (!now || now->channels != format.channels || now->rate != format.rate) {
      why = "its rate or channels change part-way";
      return std::nullopt;
    }
    pcm.bytes += static_cast<std::size_t>(got);
  }
  if (pcm.bytes == 0) {
    why = "no sound in it";
    return std::nullopt;
  }
  if (!admit(format, pcm.frames(), false, why)) return std::nullopt;
  // The cache counts a clip by its samples; what it holds is no more than they are (a header
  // short of the length, or without one, leaves up to half the buffer unused).
  if (pcm.bytes < capacity) resize(pcm.data, pcm.bytes);
  return pcm;
}

}  // namespace

bool clips_in_own_form() {
  return true;
}

std::optional<Pcm> decode_clip(SDL_RWops* rw, const PcmFormat&, const AdmitClip& admit,
                               std::string& why) {
  char magic[4] = {};
  const Sint64 start = SDL_RWtell(rw);
  const bool read = SDL_RWread(rw, magic, 1, 4) == 4;
  SDL_RWseek(rw, start, RW_SEEK_SET);
  if (!read) {
    why = "shorter than any sound";
    return std::nullopt;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0) return decode_wav(rw, admit, why);
  return decode_vorbis(rw, admit, why);
}

#else

bool clips_in_own_form() {
  return false;
}

std::optional<Pcm> decode_clip(SDL_RWops* rw, const PcmFormat& device, const AdmitClip& admit,
                               std::string& why) {
  const Sint64 start = SDL_RWtell(rw);
  // The length from the header alone (for Ogg Vorbis the last page's position), without
  // decoding: opened as music, which decodes only as it plays.
  if (Mix_Music* music = Mix_LoadMUSType_RW(rw, MUS_NONE, 0)) {
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    if (seconds > 0 && !admit(device, static_cast<std::uint64_t>(seconds * device.rate), true, why))
      return std::nullopt;
  }
  SDL_RWseek(rw, start, RW_SEEK_SET);
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  if (!chunk) {
    why = Mix_GetError();
    return std::nullopt;
  }
  // The samples are SDL_malloc's: they move into the PCM and the chunk goes without them.
  Pcm pcm{device, SdlBytes(chunk->abuf), chunk->alen};
  chunk->allocated = 0;
  Mix_FreeChunk(chunk);
  if (!admit(device, pcm.frames(), false, why)) return std::nullopt;
  return pcm;
}

#endif

}  // namespace wg
