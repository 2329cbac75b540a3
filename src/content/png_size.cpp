#include "content/png_size.hpp"

#include <cstdint>

namespace wg {

namespace {

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

std::optional<PngSize> png_declared_size(std::string_view head) {
  constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
  if (head.size() < 24 || head.substr(0, 8) != signature || head.substr(12, 4) != "IHDR" ||
      big_endian(head, 8) != 13)
    return std::nullopt;
  return PngSize{static_cast<long>(big_endian(head, 16)), static_cast<long>(big_endian(head, 20))};
}

}  // namespace wg
