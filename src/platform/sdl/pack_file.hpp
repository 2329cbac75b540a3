// A pack of pictures and sounds opened for reading (content/pack_index.hpp): one file
// descriptor for every entry, read with pread, so that any number of threads read entries at
// once. Opening it is the start-up check of every entry it holds: one open, one fstat and one
// read of its index, which must describe the file to its last byte.
#pragma once

#include <memory>
#include <string>

#include "content/pack_index.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace wg {

class PackFile {
 public:
  // The pack in `file`, or null with `fault` set to a message naming it: missing, unreadable,
  // not a pack, its index corrupt, cut short (naming the first entry past its end) or longer
  // than its index says.
  static std::unique_ptr<PackFile> open(const std::string& file, std::string& fault);
  ~PackFile();
  PackFile(const PackFile&) = delete;
  PackFile& operator=(const PackFile&) = delete;

  const PackIndex& index() const { return index_; }
  const std::string& name() const { return name_; }

  // `count` bytes of the entry from `at` within it, at most to its end, into `out`; whether
  // they were read.
  bool read(const PackEntry& entry, std::uint64_t at, char* out, std::size_t count) const;
  // A stream of the entry alone, for SDL_image, SDL_mixer and SDL_ttf; it reads the pack,
  // which must outlive it. Null when it cannot be made (SDL_GetError says why).
  RwPtr stream(const PackEntry& entry) const;

 private:
  PackFile(std::string name, int fd, PackIndex index)
      : name_(std::move(name)), fd_(fd), index_(std::move(index)) {}

  std::string name_;
  int fd_;
  PackIndex index_;
};

}  // namespace wg
