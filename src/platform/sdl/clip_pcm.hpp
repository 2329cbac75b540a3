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
#include <utility>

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

// Pages mapped for one copy of a clip in the device's form, handed back to the system the
// moment the copy goes: copies made and dropped at every play leave no holes in the heap.
class PageBytes {
 public:
  PageBytes() = default;
  // Null data() when the pages cannot be mapped.
  explicit PageBytes(std::size_t capacity);
  ~PageBytes();
  PageBytes(PageBytes&& other) noexcept { swap(other); }
  PageBytes& operator=(PageBytes&& other) noexcept {
    PageBytes gone(std::move(*this));
    swap(other);
    return *this;
  }
  PageBytes(const PageBytes&) = delete;
  PageBytes& operator=(const PageBytes&) = delete;

  Uint8* data() const { return data_; }
  std::size_t capacity() const { return capacity_; }

 private:
  void swap(PageBytes& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
  }

  Uint8* data_ = nullptr;
  std::size_t capacity_ = 0;
};

// A clip converted for the device, for as long as it plays.
struct DeviceCopy {
  PcmFormat format;
  PageBytes pages;
  std::size_t bytes = 0;
};

// About how many bytes `frames` frames in `from` take once converted to `to`.
std::size_t converted_bytes(std::uint64_t frames, const PcmFormat& from, const PcmFormat& to);

// `pcm` in the form `to`, whole, through SDL's audio stream: the conversion SDL_mixer itself
// puts an Ogg Vorbis clip through as it decodes it, so the result is the same. Null, with
// SDL's reason in `why`, when it cannot be made.
std::optional<DeviceCopy> convert(const Pcm& pcm, const PcmFormat& to, std::string& why);

}  // namespace wg
