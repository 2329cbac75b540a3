#include "platform/sdl/pack_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace wg {

namespace {

// Reads `count` bytes from `at` on, however many reads that takes; whether all came.
bool read_fully(int fd, char* out, std::size_t count, std::uint64_t at) {
  while (count > 0) {
    const ssize_t got = ::pread(fd, out, count, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    count -= static_cast<std::size_t>(got);
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

std::string reason(int failed) {
  return std::error_code(failed, std::generic_category()).message();
}

// One entry as an SDL stream: its own position, reads from the pack's descriptor.
struct EntryStream {
  const PackFile* pack;
  const PackEntry* entry;
  Sint64 pos = 0;
};

EntryStream& stream_of(SDL_RWops* rw) {
  return *static_cast<EntryStream*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL stream_size(SDL_RWops* rw) {
  return static_cast<Sint64>(stream_of(rw).entry->length);
}

Sint64 SDLCALL stream_seek(SDL_RWops* rw, Sint64 offset, int whence) {
  EntryStream& s = stream_of(rw);
  const auto length = static_cast<Sint64>(s.entry->length);
  Sint64 to = offset;
  if (whence == RW_SEEK_CUR)
    to = s.pos + offset;
  else if (whence == RW_SEEK_END)
    to = length + offset;
  else if (whence != RW_SEEK_SET)
    return SDL_SetError("seek in a pack entry: unknown whence");
  if (to < 0) return SDL_SetError("seek before the start of a pack entry");
  s.pos = to;  // past the end reads nothing, as a file does
  return to;
}

size_t SDLCALL stream_read(SDL_RWops* rw, void* out, size_t size, size_t count) {
  EntryStream& s = stream_of(rw);
  const auto length = static_cast<Sint64>(s.entry->length);
  if (size == 0 || count == 0 || s.pos >= length) return 0;
  const auto left = static_cast<std::uint64_t>(length - s.pos);
  const std::size_t items = static_cast<std::size_t>(std::min<std::uint64_t>(count, left / size));
  if (items == 0) return 0;
  if (!s.pack->read(*s.entry, static_cast<std::uint64_t>(s.pos), static_cast<char*>(out),
                    items * size)) {
    SDL_SetError("a read from %s failed", s.pack->name().c_str());
    return 0;
  }
  s.pos += static_cast<Sint64>(items * size);
  return items;
}

size_t SDLCALL stream_write(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("a pack entry is read only");
  return 0;
}

int SDLCALL stream_close(SDL_RWops* rw) {
  delete &stream_of(rw);
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::unique_ptr<PackFile> PackFile::open(const std::string& file, std::string& fault) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int failed = errno;
    fault = file + (failed == ENOENT ? ": missing: the pictures and sounds are read from it"
                                     : ": cannot be read: " + reason(failed));
    return nullptr;
  }
  struct Close {
    int fd;
    bool keep = false;
    ~Close() {
      if (!keep) ::close(fd);
    }
  } close{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    fault = file + ": cannot be read: " + reason(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    fault = file + ": cannot be read: " +
            (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    return nullptr;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // The first read takes the whole index of any pack of today's size; a larger index is read
  // on from there.
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, pack_head_bytes)), '\0');
  if (!read_fully(fd, head.data(), head.size(), 0)) {
    fault = file + ": cannot be read: " + (errno ? reason(errno) : "a read from it failed");
    return nullptr;
  }
  const PackIndex::Size bytes = PackIndex::index_bytes(head, file);
  if (!bytes.fault.empty()) {
    fault = bytes.fault;
    return nullptr;
  }
  if (bytes.bytes > head.size() && bytes.bytes <= size) {
    const std::size_t had = head.size();
    head.resize(static_cast<std::size_t>(bytes.bytes));
    if (!read_fully(fd, head.data() + had, head.size() - had, had)) {
      fault = file + ": cannot be read: a read from it failed";
      return nullptr;
    }
  }
  auto index = PackIndex::parse(head, size, file, fault);
  if (!index) return nullptr;
  close.keep = true;
  return std::unique_ptr<PackFile>(new PackFile(file, fd, std::move(*index)));
}

PackFile::~PackFile() {
  ::close(fd_);
}

bool PackFile::read(const PackEntry& entry, std::uint64_t at, char* out, std::size_t count) const {
  if (at > entry.length || count > entry.length - at) return false;
  return read_fully(fd_, out, count, entry.offset + at);
}

RwPtr PackFile::stream(const PackEntry& entry) const {
  auto state = std::make_unique<EntryStream>(EntryStream{this, &entry});
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = stream_size;
  rw->seek = stream_seek;
  rw->read = stream_read;
  rw->write = stream_write;
  rw->close = stream_close;
  rw->hidden.unknown.data1 = state.release();
  rw->hidden.unknown.data2 = nullptr;
  return RwPtr(rw);
}

}  // namespace wg
