// Files held in memory, path -> bytes: a whole set of assets for a test or a fuzzer without a
// folder on disk. Messages name a file by its path alone. Filled before it is read; reading
// from several threads at once is safe, changing it meanwhile is not.
#pragma once

#include <functional>
#include <map>

#include "runtime/files.hpp"

namespace wg {

class MemoryFiles : public Files {
 public:
  using Map = std::map<std::string, std::string, std::less<>>;

  MemoryFiles() = default;
  explicit MemoryFiles(Map files) : files_(std::move(files)) {}

  // Adds the file, or replaces the one at this path.
  void put(std::string path, std::string bytes) { files_[std::move(path)] = std::move(bytes); }
  void erase(std::string_view path);

  std::optional<std::string> read(std::string_view path) const override;
  std::optional<FileEnds> ends(std::string_view path, std::size_t head,
                               std::size_t tail) const override;
  std::string name(std::string_view path) const override { return std::string(path); }

 private:
  Map files_;
};

}  // namespace wg
