// The one way the app reads its files: data, pictures, sounds and the font, each named by its
// path below the assets root ("screens.json", "sounds/snd_cat.ogg"). A folder on a desktop, an
// Android package's assets and a browser's preloaded files are all read through it, so no
// loader opens a file by itself. Every implementation may be called from several threads at
// once (the start-up checks look at files on a few).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wg {

// A file's size and the bytes at its two ends: a cheap look at it without reading it all.
struct FileEnds {
  std::uint64_t size = 0;
  std::string head;  // its first bytes, as many as asked for or the whole file
  std::string tail;  // its last bytes, likewise
};

class Files {
 public:
  virtual ~Files() = default;
  // The whole file; nothing when there is no such file or it cannot be read.
  virtual std::optional<std::string> read(std::string_view path) const = 0;
  // The file's size with up to `head` bytes from its start and `tail` from its end (0 and 0
  // for its size alone); nothing when there is no such file or it cannot be read.
  virtual std::optional<FileEnds> ends(std::string_view path, std::size_t head,
                                       std::size_t tail) const = 0;
  // How messages name the file: the path as the reader opens it.
  virtual std::string name(std::string_view path) const = 0;
  // Why read() or ends() gave nothing for `path`, in words for a message: empty when there is
  // no such file, else the system's reason ("Permission denied", "it is a folder"). Asked only
  // right after one of them failed, on the same thread, so it costs nothing while the files are
  // fine (and may take the reason the failure left in errno).
  virtual std::string fault(std::string_view path) const {
    static_cast<void>(path);
    return {};
  }
  // Whether the reader stands for the file at `path` as the start-up look would: its
  // structure was checked when it was packed, and the pack it is read from proved it whole
  // (a pack's reader, platform/sdl/sdl_files.hpp). The look then needs no read of it.
  virtual bool vouches_for(std::string_view path) const {
    static_cast<void>(path);
    return false;
  }
};

}  // namespace wg
