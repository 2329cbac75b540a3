#include "platform/sdl/clip_pcm.hpp"

#include <algorithm>

namespace wg {

std::size_t converted_bytes(std::uint64_t frames, const PcmFormat& from, const PcmFormat& to) {
  if (from.rate <= 0) return 0;
  const auto from_rate = static_cast<std::uint64_t>(from.rate);
  const std::uint64_t out =
      (frames * static_cast<std::uint64_t>(to.rate) + from_rate - 1) / from_rate;
  return static_cast<std::size_t>(out * to.frame_bytes());
}

std::optional<Pcm> convert(const Pcm& pcm, const PcmFormat& to, std::string& why) {
  const PcmFormat& from = pcm.format;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.rate, to.format,
                         static_cast<Uint8>(to.channels), to.rate);
  if (!stream) {
    why = SDL_GetError();
    return std::nullopt;
  }
  std::optional<Pcm> out;
  // In pieces of at most 512 frames, as SDL_mixer's decoder hands them over: SDL 2.26's stream
  // drops the resampler's last frames at the flush when the clip is put in whole.
  const std::size_t piece = 512 * from.frame_bytes();
  const std::size_t whole = pcm.bytes - pcm.bytes % from.frame_bytes();
  bool put = true;
  for (std::size_t at = 0; put && at < whole; at += piece) {
    put = SDL_AudioStreamPut(stream, pcm.data.get() + at,
                             static_cast<int>(std::min(piece, whole - at))) == 0;
  }
  if (put && SDL_AudioStreamFlush(stream) == 0) {
    const int available = SDL_AudioStreamAvailable(stream);
    Pcm made{to, SdlBytes(static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(available) + 1))),
             0};
    if (made.data) {
      const int got = SDL_AudioStreamGet(stream, made.data.get(), available);
      if (got >= 0) {
        made.bytes = static_cast<std::size_t>(got);
        out = std::move(made);
      }
    } else {
      SDL_OutOfMemory();
    }
  }
  if (!out) why = SDL_GetError();
  SDL_FreeAudioStream(stream);
  return out;
}

}  // namespace wg
