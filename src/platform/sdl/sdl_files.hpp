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

#include "platform/sdl/pack_file.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "runtime/files.hpp"

namespace wg {

// Where a pack lies below the root, and the folders it holds in place of loose files.
struct PackPlace {
  std::string file;
  std::vector<std::string> folders;
};
// The app's pack: the pictures and sounds in media.pack (tools/pack makes it).
PackPlace media_pack();

class SdlFiles : public Files {
 public:
  // An empty root reads paths as they are: on Android, from the package's assets. A pack, when
  // given, is opened on the first call that needs it (or pack_fault()), on any thread.
  explicit SdlFiles(std::filesystem::path root, std::optional<PackPlace> pack = std::nullopt);
  ~SdlFiles() override;
  SdlFiles(SdlFiles&&) noexcept;

  std::optional<std::string> read(std::string_view path) const override;
  std::optional<FileEnds> ends(std::string_view path, std::size_t head,
                               std::size_t tail) const override;
  // The root and the path joined, as SDL_RWFromFile is given it.
  std::string name(std::string_view path) const override;
  std::string fault(std::string_view path) const override;
  // The pack's entries were checked when it was made, and its opening proved them whole.
  bool vouches_for(std::string_view path) const override;

  // Why the pack cannot be read, naming it; "" when it can, or when there is none.
  std::string pack_fault() const;

  // The file opened for reading; null when it cannot be, SDL_GetError() saying why.
  RwPtr open(std::string_view path) const;

 private:
  struct Pack;
  // The pack, opened the first time; null without one.
  const Pack* pack() const;
  // The pack's entry at `path`, or null; `in_pack` tells whether the path is one of its
  // folders' at all.
  const PackEntry* entry(std::string_view path, bool& in_pack) const;

  std::filesystem::path root_;
  std::unique_ptr<Pack> pack_;
};

// Opens the file at `path` and closes it at once; whether it could. Called on the main thread
// before the loading threads start, so that SDL's Android asset manager is made by one thread.
bool prime(const SdlFiles& files, std::string_view path);

}  // namespace wg
