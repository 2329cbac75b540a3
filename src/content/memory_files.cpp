#include "content/memory_files.hpp"

#include <algorithm>

namespace wg {

void MemoryFiles::erase(std::string_view path) {
  if (auto it = files_.find(path); it != files_.end()) files_.erase(it);
}

std::optional<std::string> MemoryFiles::read(std::string_view path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::optional<FileEnds> MemoryFiles::ends(std::string_view path, std::size_t head,
                                          std::size_t tail) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  const std::string& bytes = it->second;
  const std::size_t t = std::min(bytes.size(), tail);
  return FileEnds{bytes.size(), bytes.substr(0, head), bytes.substr(bytes.size() - t)};
}

}  // namespace wg
