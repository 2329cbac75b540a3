// The size an SVG file declares on its root element, read from its text without rasterising
// it: the painter needs a picture's aspect before it can choose the size to rasterise it at.
#pragma once

#include <optional>
#include <string_view>

namespace wg {

struct SvgSize {
  double w = 0, h = 0;
};

// The root <svg> element's width and height when both are plain numbers or px, or its
// viewBox's size when it has neither, as the SVG rasteriser takes them; nothing otherwise
// (one of the two, percentages, other units, no root element). `text` is the file's start.
std::optional<SvgSize> svg_declared_size(std::string_view text);

}  // namespace wg
