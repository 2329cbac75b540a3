#include "platform/sdl/clip_pcm.hpp"

#include <algorithm>
#include <cstring>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define WG_PAGE_BYTES_MAPPED 1
#else
#define WG_PAGE_BYTES_MAPPED 0
#endif

namespace wg {

std::size_t converted_bytes(std::uint64_t frames, const PcmFormat& from, const PcmFormat& to) {
  if (from.rate <= 0) return 0;
  const auto from_rate = static_cast<std::uint64_t>(from.rate);
  const std::uint64_t out =
      (frames * static_cast<std::uint64_t>(to.rate) + from_rate - 1) / from_rate;
  return static_cast<std::size_t>(out * to.frame_bytes());
}

PageBytes::PageBytes(std::size_t capacity) {
  if (capacity == 0) return;
#if WG_PAGE_BYTES_MAPPED
  void* pages = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return;
  data_ = static_cast<Uint8*>(pages);
#else
  data_ = static_cast<Uint8*>(SDL_malloc(capacity));
  if (!data_) return;
#endif
  capacity_ = capacity;
}

PageBytes::~PageBytes() {
  if (!data_) return;
#if WG_PAGE_BYTES_MAPPED
  munmap(data_, capacity_);
#else
  SDL_free(data_);
#endif
}

namespace {

// Moves what `stream` has ready to the end of `out`, growing it as needed.
bool take(SDL_AudioStream* stream, DeviceCopy& out) {
  for (int ready = SDL_AudioStreamAvailable(stream); ready > 0;
       ready = SDL_AudioStreamAvailable(stream)) {
    const auto wanted = static_cast<std::size_t>(ready);
    if (out.pages.capacity() - out.bytes < wanted) {
      PageBytes grown(std::max(out.pages.capacity() * 2, out.bytes + wanted));
      if (!grown.data()) {
        SDL_OutOfMemory();
        return false;
      }
      if (out.bytes) std::memcpy(grown.data(), out.pages.data(), out.bytes);
      out.pages = std::move(grown);
    }
    const int got = SDL_AudioStreamGet(stream, out.pages.data() + out.bytes, ready);
    if (got < 0) return false;
    if (got == 0) break;
    out.bytes += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::optional<DeviceCopy> convert(const Pcm& pcm, const PcmFormat& to, std::string& why) {
  const PcmFormat& from = pcm.format;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.rate, to.format,
                         static_cast<Uint8>(to.channels), to.rate);
  if (!stream) {
    why = SDL_GetError();
    return std::nullopt;
  }
  // Room for the whole copy from the start (and a little for the resampler's rounding), taken
  // from the stream piece by piece, so that the stream's own queue never holds much.
  DeviceCopy out{to, PageBytes(converted_bytes(pcm.frames(), from, to) + 64 * to.frame_bytes()), 0};
  bool made = out.pages.data() != nullptr;
  if (!made) SDL_OutOfMemory();
  // In pieces of at most 512 frames, as SDL_mixer's decoder hands them over: SDL 2.26's stream
  // drops the resampler's last frames at the flush when the clip is put in whole.
  const std::size_t piece = 512 * from.frame_bytes();
  const std::size_t whole = pcm.bytes - pcm.bytes % from.frame_bytes();
  for (std::size_t at = 0; made && at < whole; at += piece) {
    made = SDL_AudioStreamPut(stream, pcm.data.get() + at,
                              static_cast<int>(std::min(piece, whole - at))) == 0 &&
           take(stream, out);
  }
  made = made && SDL_AudioStreamFlush(stream) == 0 && take(stream, out);
  if (!made) why = SDL_GetError();
  SDL_FreeAudioStream(stream);
  if (!made) return std::nullopt;
  return out;
}

}  // namespace wg
