// The files of a folder on the machine's own file system, read with the standard library: the
// scenario runner, the tools, the benchmarks and the tests read the assets through it.
#pragma once

#include <filesystem>

#include "runtime/files.hpp"

namespace wg {

class FolderFiles : public Files {
 public:
  explicit FolderFiles(std::filesystem::path root) : root_(std::move(root)) {}

  std::optional<std::string> read(std::string_view path) const override;
  std::optional<FileEnds> ends(std::string_view path, std::size_t head,
                               std::size_t tail) const override;
  // The root and the path joined.
  std::string name(std::string_view path) const override;
  std::string fault(std::string_view path) const override;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace wg
