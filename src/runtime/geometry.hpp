// Points and axis-aligned boxes in the design space (origin top left, y down).
#pragma once

namespace wg {

struct Point {
  double x = 0;
  double y = 0;
};

// A half-open box [left, right) x [top, bottom). A box without area contains no point.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  bool empty() const { return !(right > left) || !(bottom > top); }
  bool contains(Point p) const {
    return !empty() && p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

}  // namespace wg
