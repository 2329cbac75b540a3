#include "platform/sdl/size_bucket.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace wg {

int size_bucket(double pixels) {
  if (!(pixels > 0)) return 0;
  if (pixels > 1 << 20) pixels = 1 << 20;
  // A size a hair above a whole number (from floating-point noise) stays in its bucket.
  const auto n = std::max(1u, static_cast<unsigned>(std::ceil(pixels - 1e-9)));
  const unsigned step = std::max(4u, std::bit_floor(n) / 16);
  return static_cast<int>((n + step - 1) / step * step);
}

bool fits(double w, double h, const RasterBudget& budget) {
  return w <= budget.side && h <= budget.side && w * h <= budget.pixels;
}

RasterSize within(double w, double h, const RasterBudget& budget) {
  if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) || budget.side < 1 ||
      !(budget.pixels >= 1))
    return {};
  const double cw = std::ceil(w), ch = std::ceil(h);
  if (fits(cw, ch, budget)) return {static_cast<int>(cw), static_cast<int>(ch)};
  // The square roots apart, so that sides near a double's range do not overflow.
  const double k = std::min(budget.side / std::max(w, h),
                            std::sqrt(budget.pixels) / std::sqrt(w) / std::sqrt(h));
  // Rounded down (but for the noise of the division), so that the smaller size fits too.
  const auto side = [&](double v) {
    return std::clamp(std::floor(v * k * (1 + 1e-12)), 1.0, static_cast<double>(budget.side));
  };
  double sw = side(w), sh = side(h);
  while (sw * sh > budget.pixels && std::max(sw, sh) > 1) (sw > sh ? sw : sh) -= 1;
  return {static_cast<int>(sw), static_cast<int>(sh)};
}

}  // namespace wg
