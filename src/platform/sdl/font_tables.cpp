/*
 * Checks a font's header, then its table directory, each length check covering the reads after it,
 * and returns the first fault found.
 */
#include "platform/sdl/font_tables.hpp"

namespace wg {

namespace {

std::uint32_t big_endian(std::string_view s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  // Where char is signed, a byte from 0x80 up would without the cast set all the higher bits;
  // callers check the range first.
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

std::optional<std::string> font_tables_fault(std::string_view head, std::uint64_t size) {
  if (head.size() < 12) return "too short for a font";
  const std::uint32_t version = big_endian(head, 0, 4);
  if (version != 0x00010000u && version != 0x74727565u /* true */ &&
      version != 0x4f54544fu /* OTTO */)
    return "not a TrueType or OpenType font";
  const std::uint32_t tables = big_endian(head, 4, 2);
  if (tables == 0) return "a font without tables";
  if (tables > font_max_tables)
    return std::to_string(tables) + " tables, more than a font here may have (" +
           std::to_string(font_max_tables) + ")";
  // Ten tables need 12 + 160 = 172 bytes.
  if (head.size() < 12 + 16 * tables) return "cut short in its table directory";
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
    // Summed in 64 bits: offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32 and pass.
    const std::uint64_t end =
        std::uint64_t{big_endian(head, at + 8, 4)} + big_endian(head, at + 12, 4);
    if (end > size)
      return "cut short: its table " + std::string(head.substr(at, 4)) + " ends at byte " +
             std::to_string(end) + " of " + std::to_string(size);
  }
  return std::nullopt;
}

}  // namespace wg
