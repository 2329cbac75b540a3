#include "platform/sdl/letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace wg {

Letterbox fit_letterbox(double width, double height, int pixels_w, int pixels_h) {
  Letterbox box;
  if (!(width > 0 && height > 0) || pixels_w <= 0 || pixels_h <= 0) {
    box.map.scale = 0;
    return box;
  }
  const double scale = std::min(pixels_w / width, pixels_h / height);
  const int w = std::min(pixels_w, static_cast<int>(std::lround(width * scale)));
  const int h = std::min(pixels_h, static_cast<int>(std::lround(height * scale)));
  box.area = {(pixels_w - w) / 2, (pixels_h - h) / 2, w, h};
  box.map = {scale, static_cast<double>(box.area.x), static_cast<double>(box.area.y)};
  return box;
}

WindowSize fit_window(double width, double height, int usable_w, int usable_h, double share) {
  constexpr int min_w = 480;
  if (!(width > 0 && height > 0) || usable_w <= 0 || usable_h <= 0) return {960, 600};
  const double aspect = width / height;
  double w = usable_w * share;
  double h = w / aspect;
  if (h > usable_h * share) {
    h = usable_h * share;
    w = h * aspect;
  }
  if (w < min_w) {
    w = min_w;
    h = w / aspect;
  }
  return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

}  // namespace wg
