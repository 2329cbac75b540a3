#include "content/picture_file.hpp"

#include "content/png_size.hpp"
#include "content/shown.hpp"
#include "content/svg_size.hpp"

namespace wg {

namespace {

constexpr std::size_t head_bytes = 4096;
constexpr std::size_t tail_bytes = 64;

std::string too_large(double w, double h, const char* what) {
  return what + number_text(w) + "x" + number_text(h) + ", more than the " +
         std::to_string(max_picture_side) + " pixels a side a picture may have";
}

// A PNG: the signature, the IHDR chunk first with the image's size, the IEND chunk last.
std::string png_fault(const FileEnds& file) {
  constexpr std::string_view iend("IEND\xae\x42\x60\x82", 8);
  constexpr std::size_t smallest = 8 + 25 + 12;  // signature, IHDR chunk, IEND chunk
  const std::string_view tail = file.tail;
  const auto size = png_declared_size(file.head);
  if (file.size < smallest || !size || tail.size() < iend.size() ||
      tail.substr(tail.size() - iend.size()) != iend)
    return "is not a whole PNG file";
  const long w = size->w, h = size->h;
  if (w == 0 || h == 0) return "is a PNG file of no pixels";
  constexpr long most = max_picture_side;  // long is 32 bits in the web build
  if (w > most || h > most) return too_large(w, h, "is a PNG file of ");
  return "";
}

std::string svg_fault(const Files& files, std::string_view path, const FileEnds& file) {
  SvgRoot root = svg_root(file.head);
  std::optional<std::string> whole;
  if (root.status == SvgRoot::Status::needs_more && file.head.size() < file.size) {
    whole = files.read(path);
    if (!whole) {
      const std::string why = files.fault(path);
      return why.empty() ? "cannot be read whole" : "cannot be read whole: " + why;
    }
    root = svg_root(*whole);
  }
  if (root.status != SvgRoot::Status::found) return "is not an SVG or PNG file";
  const std::string_view tail = file.tail;
  const auto last = tail.find_last_not_of(" \t\r\n");
  if (last == std::string_view::npos || last < 5 || tail.substr(last - 5, 6) != "</svg>")
    return "is not a whole SVG file (it does not end with </svg>)";
  const auto size = svg_tag_size(root.tag);
  if (!size)
    return "declares no size on its <svg> element: width and height (plain or px) or a viewBox";
  if (size->w > max_picture_side || size->h > max_picture_side)
    return too_large(size->w, size->h, "declares a size of ");
  return "";
}

}  // namespace

std::string picture_file_fault(const Files& files, std::string_view path) {
  if (files.vouches_for(path)) return "";  // checked as it was packed, proven whole since
  const auto ends = files.ends(path, head_bytes, tail_bytes);
  if (!ends) {
    const std::string why = files.fault(path);
    return why.empty() ? "is missing" : "cannot be read: " + why;
  }
  if (ends->size > max_picture_bytes)
    return "is " + std::to_string(ends->size) + " bytes, more than the " +
           std::to_string(max_picture_bytes) + " a picture file may hold";
  constexpr std::string_view png("\x89PNG\r\n\x1a\n");
  if (std::string_view(ends->head).substr(0, png.size()) == png) return png_fault(*ends);
  return svg_fault(files, path, *ends);
}

}  // namespace wg
