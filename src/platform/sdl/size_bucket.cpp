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

}  // namespace wg
