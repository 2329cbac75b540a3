// The size a PNG file declares in its header, read before it is decoded: decoding takes four
// bytes a pixel whatever the file's own size, so start-up and the painter check the size first.
#pragma once

#include <optional>
#include <string_view>

namespace wg {

struct PngSize {
  long w = 0, h = 0;
};

// The width and height of the image header (IHDR) that follows the PNG signature at the start
// of `head`, which needs the file's first 24 bytes; nothing when it is not a PNG's start.
std::optional<PngSize> png_declared_size(std::string_view head);

}  // namespace wg
