// The root element of an SVG file and the size it declares, read from its text without
// rasterising it: start-up checks every picture's size, and the painter needs a picture's
// aspect before it can choose the size to rasterise it at.
#pragma once

#include <optional>
#include <string_view>

namespace wg {

struct SvgSize {
  double w = 0, h = 0;
};

// The root <svg> element's width and height when both are plain numbers or px, or its
// viewBox's size when it has neither, as the SVG rasteriser takes them; nothing otherwise
// (one of the two, percentages, other units, no root element). `text` is the file's start: the
// root as svg_root finds it, or else (a start too short to reach it) the first <svg tag.
std::optional<SvgSize> svg_declared_size(std::string_view text);

// The same from the text of the root element's start tag after "<svg" (its attributes).
std::optional<SvgSize> svg_tag_size(std::string_view tag);

// The root element of a file's text: after a UTF-8 byte order mark, white space, XML
// declarations and processing instructions, comments and a doctype (with any internal subset)
// it must be <svg ...>. `tag` is then its attributes, up to its closing '>'. `needs_more` when
// the text, a file's start, ends before the root's start tag does.
struct SvgRoot {
  enum class Status { not_svg, needs_more, found };
  Status status = Status::not_svg;
  std::string_view tag;
};
SvgRoot svg_root(std::string_view text);

}  // namespace wg
