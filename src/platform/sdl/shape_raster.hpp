// A small rasteriser for the filled shapes of the pictures, round rectangles and ellipses,
// with anti-aliased edges: each pixel's coverage comes from its distance to the outline.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/picture.hpp"

namespace wg {

// Pixels as 0xAARRGGBB words with straight (not premultiplied) alpha, row by row.
struct Raster {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

// A part of a raster, in its pixels.
struct RasterWindow {
  int x = 0, y = 0, w = 0, h = 0;
};

// Draws a round_rect or ellipse layer so that its box fills w x h pixels. Corner radius and
// stroke width scale with the smaller of the two axis scales; the stroke lies inside the
// outline, so nothing is drawn outside the box.
Raster rasterise_shape(const Layer& layer, int w, int h);
// Only the part of that raster inside `window` (clipped to the raster), exactly as it is
// there: for a large shape that lies partly outside what is drawn, like a backdrop's hills.
Raster rasterise_shape(const Layer& layer, int w, int h, RasterWindow window);
// The part of a w x h raster that `window` holds: the window clipped to the raster; 0 x 0 when
// there is nothing to draw.
RasterWindow shape_window(const Layer& layer, int w, int h, RasterWindow window);
// The same pixels written into `pixels`, rows `pitch` pixels apart, for a `part` that
// shape_window gave: straight into a texture's memory.
void rasterise_shape_into(const Layer& layer, int w, int h, RasterWindow part,
                          std::uint32_t* pixels, std::size_t pitch);

// One axis of a round rectangle's raster made without its straight run: `edge` pixels at each
// end hold the corners as they are; every column (row) between them is the same, and of those
// only `middle` are kept. An axis without such a run keeps its whole length as its middle.
struct RunAxis {
  int full = 0, edge = 0, middle = 0;
  int kept() const { return 2 * edge + middle; }
  bool operator==(const RunAxis&) const = default;
};

// A w x h round rectangle's raster made kept() x kept() pixels: the full raster's columns
// [0, edge + middle) and [full - edge, full), and the same of its rows, side by side.
struct Collapse {
  RunAxis x, y;
  bool operator==(const Collapse&) const = default;
};

// How a round_rect layer's w x h raster collapses, keeping `middle` pixels of each straight
// run longer than that; nothing for an ellipse, a shape without such a run, `middle` 0, or
// where the collapsed raster would hold more than half the full raster's pixels.
std::optional<Collapse> collapse_of(const Layer& layer, int w, int h, int middle);
// The collapsed raster: each of its pixels exactly the full raster's pixel it stands for.
Raster rasterise_collapsed(const Layer& layer, const Collapse& c);
void rasterise_collapsed_into(const Layer& layer, const Collapse& c, std::uint32_t* pixels,
                              std::size_t pitch);

}  // namespace wg
