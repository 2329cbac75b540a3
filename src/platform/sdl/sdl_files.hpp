// The assets read through SDL_RWops: SDL_RWFromFile on the root joined with the path. On a
// desktop that opens the file; on Android a relative path reads the package's assets, which
// are no files of their own; in a browser it reads Emscripten's preloaded file system. The app
// reads everything through it, and SDL_image, SDL_mixer and SDL_ttf take their files from
// open(). A file's size alone is a stat where there is a file system (a desktop, a browser), so
// a directory is refused; on Android, where SDL opens a directory as a file, its size alone
// passes for a file's and reading it fails. Safe on several threads at once once a first file
// has been opened: on Android SDL 2 makes its asset manager on the first open, lazily and
// without a lock, so the app calls prime() before any other thread starts.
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
  std::string fault(std::string_view path) const override;

  // The file opened for reading; null when it cannot be, SDL_GetError() saying why.
  RwPtr open(std::string_view path) const;

 private:
  std::filesystem::path root_;
};

// Opens the file at `path` and closes it at once; whether it could. Called on the main thread
// before the loading threads start, so that SDL's Android asset manager is made by one thread.
bool prime(const SdlFiles& files, std::string_view path);

}  // namespace wg
