// Why a file cannot be read, in the words every refusal uses: "missing" for no such file,
// "cannot be read: REASON" with the system's reason for anything else.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/files.hpp"

namespace wg {

// The reason a file on the machine's own file system cannot be read, as Files::fault gives it:
// empty for no such file, "it is a folder", "it is not a regular file", or the system's
// reason for opening it (strerror's words). `failed` is the errno that the read which failed
// left (0 for none): when the file opens now (a file handle freed since, by another thread),
// that is the reason, not the file.
std::string local_file_fault(const std::filesystem::path& file, int failed);

// "missing" or "cannot be read: REASON" for `path` of `files`, which just failed to read.
std::string unreadable(const Files& files, std::string_view path);

}  // namespace wg
