#include "platform/sdl/sdl_files.hpp"

#include <algorithm>

namespace wg {

namespace {

// Reads exactly `count` bytes into `bytes` from `at` on.
bool read_exactly(SDL_RWops* rw, std::string& bytes, std::size_t at, std::size_t count) {
  return count == 0 || SDL_RWread(rw, bytes.data() + at, 1, count) == count;
}

}  // namespace

RwPtr SdlFiles::open(std::string_view path) const {
  return RwPtr(SDL_RWFromFile(name(path).c_str(), "rb"));
}

std::optional<std::string> SdlFiles::read(std::string_view path) const {
  const RwPtr rw = open(path);
  if (!rw) return std::nullopt;
  const Sint64 size = SDL_RWsize(rw.get());
  if (size < 0) return std::nullopt;
  // The size is trusted once a first part has been read: a directory opened as a file claims
  // some size and reads nothing.
  const auto first = static_cast<std::size_t>(std::min<Sint64>(size, 1 << 16));
  std::string bytes(first, '\0');
  if (!read_exactly(rw.get(), bytes, 0, first)) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(size));
  if (!read_exactly(rw.get(), bytes, first, bytes.size() - first)) return std::nullopt;
  return bytes;
}

std::optional<FileEnds> SdlFiles::ends(std::string_view path, std::size_t head,
                                       std::size_t tail) const {
  const RwPtr rw = open(path);
  if (!rw) return std::nullopt;
  const Sint64 size = SDL_RWsize(rw.get());
  if (size < 0) return std::nullopt;
  const auto size_bytes = static_cast<std::uint64_t>(size);
  FileEnds out{size_bytes, {}, {}};
  // A byte is read even for the size alone: a directory opened as a file claims some size and
  // reads nothing.
  out.head.resize(static_cast<std::size_t>(
      std::min<std::uint64_t>(size_bytes, std::max<std::size_t>(head, 1))));
  if (!read_exactly(rw.get(), out.head, 0, out.head.size())) return std::nullopt;
  out.head.resize(std::min(out.head.size(), head));
  out.tail.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_bytes, tail)));
  if (!out.tail.empty() &&
      (SDL_RWseek(rw.get(), size - static_cast<Sint64>(out.tail.size()), RW_SEEK_SET) < 0 ||
       !read_exactly(rw.get(), out.tail, 0, out.tail.size())))
    return std::nullopt;
  return out;
}

std::string SdlFiles::name(std::string_view path) const {
  return (root_ / path).string();
}

}  // namespace wg
