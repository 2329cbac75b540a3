#include "platform/headless/script_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/headless/script.hpp"

namespace wg {

std::string read_script_file(const std::string& path) {
  const auto failed = [&path] {
    const int why = errno;
    return std::runtime_error("cannot read script '" + path + "': " + std::strerror(why));
  };
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) throw failed();
  std::string text;
  char piece[1 << 16];
  while (text.size() <= max_script_bytes) {
    const std::size_t got = std::fread(piece, 1, sizeof piece, file.get());
    text.append(piece, got);
    if (got < sizeof piece) break;
  }
  if (std::ferror(file.get())) throw failed();
  return text;
}

}  // namespace wg
