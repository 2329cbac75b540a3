// The start-up look at a picture file that a layer names: its format, that it is whole, and
// the size it holds, from its first and last bytes alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/files.hpp"

namespace wg {

// The most bytes a picture file may hold: SVGs are parsed whole each time they are rasterised.
constexpr std::uint64_t max_picture_bytes = std::uint64_t{4} << 20;
// The most pixels a side a picture may have (a PNG's, or the size an SVG declares): a PNG is
// decoded whole at its own size, 2048 x 2048 x 4 bytes = 16 MiB at most.
constexpr std::uint32_t max_picture_side = 2048;

// What is wrong with the picture file at `path` of `files`, as words that follow its name
// ("is missing", "is not an SVG or PNG file", "is 20000x20000 pixels, ..."), or "" when it is a
// whole PNG or SVG file of bounded size. Reads the file's ends; only an SVG whose root element
// starts after the first 4 KiB (a long comment before it) is read whole. Nothing is read of a
// file the reader vouches for (Files::vouches_for: a pack's entry).
std::string picture_file_fault(const Files& files, std::string_view path);

}  // namespace wg
