// The fixed design space fitted into a window of any size: scaled uniformly, centred, with
// bars on the two sides that are left over; and pointer positions mapped back into it.
#pragma once

#include "runtime/geometry.hpp"

namespace wg {

// Maps design-space units to window pixels: px = offset + design * scale.
struct DesignToPixels {
  double scale = 1;
  double offset_x = 0;
  double offset_y = 0;

  Point to_pixels(Point design) const {
    return {offset_x + design.x * scale, offset_y + design.y * scale};
  }
  Point to_design(Point pixels) const {
    return {(pixels.x - offset_x) / scale, (pixels.y - offset_y) / scale};
  }
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct Letterbox {
  DesignToPixels map;
  PixelRect area;  // the design space in whole pixels; the rest of the window is bars
};

// Fits a design space of width x height into a drawable of pixels_w x pixels_h. The offsets
// are whole pixels so that the design space's own edges stay sharp.
Letterbox fit_letterbox(double width, double height, int pixels_w, int pixels_h);

struct WindowSize {
  int w = 0, h = 0;
};

// The first window size on a desktop: `share` of the usable display, keeping the design's
// aspect, never below a small minimum.
WindowSize fit_window(double width, double height, int usable_w, int usable_h, double share = 0.8);

}  // namespace wg
