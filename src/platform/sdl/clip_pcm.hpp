// A sound clip as PCM, in its own rate, sample format and channels (16 kHz mono for the app's
// recordings), and its conversion to the audio device's form (48 kHz stereo: six times the
// bytes), made only for as long as the clip plays.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace wg {

struct PcmFormat {
  int rate = 0;
  SDL_AudioFormat format = 0;
  int channels = 0;

  std::size_t frame_bytes() const {
    return static_cast<std::size_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
  }
  bool operator==(const PcmFormat&) const = default;
};

struct SdlFreeBytes {
  void operator()(Uint8* p) const { SDL_free(p); }
};
using SdlBytes = std::unique_ptr<Uint8, SdlFreeBytes>;

struct Pcm {
  PcmFormat format;
  SdlBytes data;  // from SDL_malloc
  std::size_t bytes = 0;

  std::uint64_t frames() const {
    const std::size_t frame = format.frame_bytes();
    return frame ? bytes / frame : 0;
  }
};

// About how many bytes `frames` frames in `from` take once converted to `to`.
std::size_t converted_bytes(std::uint64_t frames, const PcmFormat& from, const PcmFormat& to);

// `pcm` in the form `to`, whole, through SDL's audio stream: the conversion SDL_mixer itself
// puts an Ogg Vorbis clip through as it decodes it, so the result is the same. Null, with
// SDL's reason in `why`, when it cannot be made.
std::optional<Pcm> convert(const Pcm& pcm, const PcmFormat& to, std::string& why);

}  // namespace wg
