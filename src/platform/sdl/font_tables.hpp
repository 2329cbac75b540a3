// Whether a font file is whole, from its table directory alone: the font is opened only when
// the first letter is drawn, but a missing or cut font must stop the start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wg {

// The bytes of a font's start that hold its table directory, for a font of at most
// `font_max_tables` tables.
inline constexpr int font_max_tables = 64;
inline constexpr std::size_t font_directory_bytes = 12 + 16 * font_max_tables;

// What is wrong with a TrueType or OpenType font of `size` bytes whose first bytes are `head`
// (font_directory_bytes of them, or the whole file): not such a font, or a table reaching past
// the file's end (a font cut short); nothing when every table lies within the file.
std::optional<std::string> font_tables_fault(std::string_view head, std::uint64_t size);

}  // namespace wg
