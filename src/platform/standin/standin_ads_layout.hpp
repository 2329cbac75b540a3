// Where the stand-in adverts stand in the design space: the banner strip, centred at the
// bottom (or top) edge, and the full-screen interstitial with its close button in the top
// right corner, large enough for an adult's thumb.
#pragma once

#include <algorithm>

#include "runtime/geometry.hpp"

namespace wg {

struct StandinAdsLayout {
  double width = 0;
  double height = 0;

  Box banner(bool at_bottom) const {
    const double w = std::min(width, std::max(width * 0.5, height * 0.8));
    const double h = height * 0.12;
    const double left = (width - w) / 2;
    return at_bottom ? Box{left, height - h, left + w, height} : Box{left, 0, left + w, h};
  }
  Box interstitial() const { return {0, 0, width, height}; }
  Box close_button() const {
    const double side = height * 0.11;
    const double margin = height * 0.03;
    return {width - margin - side, margin, width - margin, margin + side};
  }
};

}  // namespace wg
