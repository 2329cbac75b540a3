// The assets read through SDL_RWops: SDL_RWFromFile on the root joined with the path. On a
// desktop that opens the file; on Android a relative path reads the package's assets, which
// are no files of their own; in a browser it reads Emscripten's preloaded file system. The app
// reads everything through it, and SDL_image, SDL_mixer and SDL_ttf take their files from
// open(). A file's size alone is a stat where there is a file system (a desktop, a browser), so
// a directory is refused; on Android, where SDL opens a directory as a file, its size alone
// passes for a file's and reading it fails. Safe on several threads at once; on Android the first
// file should be read before more threads start, as the loader does (the settings come first),
// since SDL sets up its asset manager on the first open.
#pragma once

#include <filesystem>

#include "platform/sdl/sdl_handles.hpp"
#include "runtime/files.hpp"

namespace wg {

class SdlFiles : public Files {
 public:
  // An empty root reads paths as they are: on Android, from the package's assets.
  explicit SdlFiles(std::filesystem::path root) : root_(std::move(root)) {}

  std::optional<std::string> read(std::string_view path) const override;
  std::optional<FileEnds> ends(std::string_view path, std::size_t head,
                               std::size_t tail) const override;
  // The root and the path joined, as SDL_RWFromFile is given it.
  std::string name(std::string_view path) const override;

  // The file opened for reading; null when it cannot be, SDL_GetError() saying why.
  RwPtr open(std::string_view path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace wg
