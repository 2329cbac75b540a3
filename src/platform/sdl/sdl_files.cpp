#include "platform/sdl/sdl_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>

#include "content/file_fault.hpp"

namespace wg {

namespace {

// Reads exactly `count` bytes into `bytes` from `at` on.
bool read_exactly(SDL_RWops* rw, std::string& bytes, std::size_t at, std::size_t count) {
  return count == 0 || SDL_RWread(rw, bytes.data() + at, 1, count) == count;
}

// The ends of a pack's entry: one read when they meet or overlap, else two.
std::optional<FileEnds> pack_ends(const PackFile& pack, const PackEntry& e, std::size_t head,
                                  std::size_t tail) {
  FileEnds out{e.length, {}, {}};
  const auto h = static_cast<std::size_t>(std::min<std::uint64_t>(e.length, head));
  const auto t = static_cast<std::size_t>(std::min<std::uint64_t>(e.length, tail));
  if (h + t >= e.length) {
    std::string whole(static_cast<std::size_t>(e.length), '\0');
    if (!pack.read(e, 0, whole.data(), whole.size())) return std::nullopt;
    out.head = whole.substr(0, h);
    out.tail = whole.substr(whole.size() - t);
    return out;
  }
  out.head.resize(h);
  out.tail.resize(t);
  if (!pack.read(e, 0, out.head.data(), h) || !pack.read(e, e.length - t, out.tail.data(), t))
    return std::nullopt;
  return out;
}

}  // namespace

PackPlace media_pack() {
  return PackPlace{"media.pack", {"pictures", "sounds"}};
}

struct SdlFiles::Pack {
  PackPlace place;
  std::string file;
  std::once_flag once;
  std::unique_ptr<PackFile> opened;
  std::string fault;
};

SdlFiles::SdlFiles(std::filesystem::path root, std::optional<PackPlace> pack)
    : root_(std::move(root)) {
  if (!pack) return;
  pack_ = std::make_unique<Pack>();
  pack_->file = (root_ / pack->file).string();
  pack_->place = std::move(*pack);
}

SdlFiles::~SdlFiles() = default;
SdlFiles::SdlFiles(SdlFiles&&) noexcept = default;

const SdlFiles::Pack* SdlFiles::pack() const {
  if (!pack_) return nullptr;
  std::call_once(pack_->once, [p = pack_.get()] { p->opened = PackFile::open(p->file, p->fault); });
  return pack_.get();
}

std::string SdlFiles::pack_fault() const {
  const Pack* p = pack();
  return p ? p->fault : std::string();
}

const PackEntry* SdlFiles::entry(std::string_view path, bool& in_pack) const {
  in_pack = false;
  if (!pack_) return nullptr;
  const std::string_view folder = path.substr(0, path.find('/'));
  const auto& folders = pack_->place.folders;
  in_pack = folder.size() < path.size() &&
            std::find(folders.begin(), folders.end(), folder) != folders.end();
  if (!in_pack) return nullptr;
  const Pack* p = pack();
  return p->opened ? p->opened->index().find(path) : nullptr;
}

bool SdlFiles::vouches_for(std::string_view path) const {
  bool in_pack = false;
  return entry(path, in_pack) != nullptr;
}

RwPtr SdlFiles::open(std::string_view path) const {
  bool in_pack = false;
  if (const PackEntry* e = entry(path, in_pack)) return pack_->opened->stream(*e);
  if (in_pack) {
    SDL_SetError("%s holds no %.*s", pack_->file.c_str(), static_cast<int>(path.size()),
                 path.data());
    return nullptr;
  }
  return RwPtr(SDL_RWFromFile(name(path).c_str(), "rb"));
}

std::optional<std::string> SdlFiles::read(std::string_view path) const {
  errno = 0;  // what a failure leaves here is fault()'s reason
  bool in_pack = false;
  if (const PackEntry* e = entry(path, in_pack)) {
    std::string bytes(static_cast<std::size_t>(e->length), '\0');
    if (!pack_->opened->read(*e, 0, bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
  }
  if (in_pack) return std::nullopt;
#ifndef __ANDROID__
  // A directory opens as a file and may claim a size of 0, which would read as an empty file.
  struct stat st {};
  if (::stat(name(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
#endif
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
  errno = 0;  // what a failure leaves here is fault()'s reason
  bool in_pack = false;
  if (const PackEntry* e = entry(path, in_pack)) return pack_ends(*pack_->opened, *e, head, tail);
  if (in_pack) return std::nullopt;
  // Start-up looks at hundreds of files, so this makes few calls: the size alone is a seek to
  // the end; one read takes a small file whole (every picture is one) and ends there; only a
  // longer file is sought to its end. A directory opened as a file claims a size and reads
  // nothing, so it is refused wherever bytes are asked for.
  constexpr std::size_t small_file = std::size_t{8} << 10;
#ifndef __ANDROID__
  // Where the files lie in a file system (a desktop's folder, a browser's preloaded files), the
  // size alone is one stat, which refuses a directory as well; an Android package's assets are
  // reached only through SDL.
  if (head == 0 && tail == 0) {
    struct stat st {};
    if (::stat(name(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileEnds{static_cast<std::uint64_t>(st.st_size), {}, {}};
  }
#endif
  const RwPtr rw = open(path);
  if (!rw) return std::nullopt;
  const std::size_t want = head == 0 && tail == 0 ? 0 : std::max(head, small_file);
  std::string first(want, '\0');
  const std::size_t got = want == 0 ? 0 : SDL_RWread(rw.get(), first.data(), 1, want);
  first.resize(got);
  Sint64 size = static_cast<Sint64>(got);  // a short read reached the end
  if (got == want || got == 0) {
    size = SDL_RWseek(rw.get(), 0, RW_SEEK_END);
    if (size < static_cast<Sint64>(got) || (want > 0 && got == 0 && size != 0)) return std::nullopt;
  }
  FileEnds out{static_cast<std::uint64_t>(size), first.substr(0, head), {}};
  const auto last = static_cast<std::size_t>(std::min<std::uint64_t>(out.size, tail));
  if (size == static_cast<Sint64>(got)) {
    out.tail = first.substr(got - last);
  } else if (last > 0) {
    out.tail.resize(last);
    if (SDL_RWseek(rw.get(), size - static_cast<Sint64>(last), RW_SEEK_SET) < 0 ||
        !read_exactly(rw.get(), out.tail, 0, last))
      return std::nullopt;
  }
  return out;
}

bool prime(const SdlFiles& files, std::string_view path) {
  return static_cast<bool>(files.open(path));
}

std::string SdlFiles::fault(std::string_view path) const {
  bool in_pack = false;
  if (entry(path, in_pack)) return "a read from " + pack_->file + " failed";
  if (in_pack) return pack_->fault;  // empty while the pack is fine: no such entry
#ifdef __ANDROID__
  // A package's assets are no files: SDL says why it could not open one, if it could not.
  if (!open(path)) return SDL_GetError();
  return "a read from it failed";
#else
  const int failed = errno;  // asked right after the read that failed, on its thread
  return local_file_fault(name(path), failed);
#endif
}

std::string SdlFiles::name(std::string_view path) const {
  bool in_pack = false;
  entry(path, in_pack);
  if (in_pack) return pack_->file + ", entry " + std::string(path);
  return (root_ / path).string();
}

}  // namespace wg
