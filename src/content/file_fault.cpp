#include "content/file_fault.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace wg {

std::string local_file_fault(const std::filesystem::path& file, int failed) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec) return ec == std::errc::no_such_file_or_directory ? std::string() : ec.message();
  if (std::filesystem::is_directory(status)) return "it is a folder";
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  errno = 0;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::error_code(errno, std::generic_category()).message();
  std::fclose(f);
  if (failed != 0 && failed != ENOENT)
    return std::error_code(failed, std::generic_category()).message();
  return "a read from it failed";
}

std::string unreadable(const Files& files, std::string_view path) {
  const std::string why = files.fault(path);
  return why.empty() ? "missing" : "cannot be read: " + why;
}

}  // namespace wg
