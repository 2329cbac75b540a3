// A small rasteriser for the filled shapes of the pictures, round rectangles and ellipses,
// with anti-aliased edges: each pixel's coverage comes from its distance to the outline.
#pragma once

#include <cstdint>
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

}  // namespace wg
