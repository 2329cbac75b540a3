#include "content/folder_files.hpp"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "content/file_fault.hpp"

namespace wg {

namespace {

// The size of a regular file (or of one a link leads to); nothing for a directory or no file.
std::optional<std::uint64_t> regular_size(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  return size;
}

}  // namespace

std::optional<std::string> FolderFiles::read(std::string_view path) const {
  errno = 0;  // what a failure leaves here is fault()'s reason
  const auto file = root_ / path;
  const auto size = regular_size(file);
  if (!size) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(*size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) return std::nullopt;
  return bytes;
}

std::optional<FileEnds> FolderFiles::ends(std::string_view path, std::size_t head,
                                          std::size_t tail) const {
  errno = 0;  // what a failure leaves here is fault()'s reason
  const auto file = root_ / path;
  const auto size = regular_size(file);
  if (!size) return std::nullopt;
  FileEnds out{*size, {}, {}};
  if (head == 0 && tail == 0) return out;
  std::ifstream in(file, std::ios::binary);
  out.head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(*size, head)));
  in.read(out.head.data(), static_cast<std::streamsize>(out.head.size()));
  out.tail.resize(static_cast<std::size_t>(std::min<std::uint64_t>(*size, tail)));
  if (!out.tail.empty()) {
    in.seekg(static_cast<std::streamoff>(*size - out.tail.size()));
    in.read(out.tail.data(), static_cast<std::streamsize>(out.tail.size()));
  }
  if (!in) return std::nullopt;
  return out;
}

std::string FolderFiles::fault(std::string_view path) const {
  const int failed = errno;  // asked right after the read that failed, on its thread
  return local_file_fault(root_ / path, failed);
}

std::string FolderFiles::name(std::string_view path) const {
  return (root_ / path).string();
}

}  // namespace wg
