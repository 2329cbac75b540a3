/*
 * Boils a raster's alpha down to one byte per block, once, so that a query reads a few bytes
 * instead of pixels; it may answer false because of a visible pixel outside the rectangle but in a
 * block it touches.
 */
#include "platform/sdl/clear_blocks.hpp"

#include <algorithm>

namespace wg {

ClearBlocks::ClearBlocks(const std::uint32_t* pixels, int w, int h, std::size_t pitch,
                         int alpha_shift) {
  // Leaves w_ at 0, so clear() answers false for any rectangle.
  if (!pixels || w <= 0 || h <= 0) return;
  w_ = w;
  h_ = h;
  // Rounded up: 20 pixels make 3 columns, the last 4 pixels wide.
  cols_ = (w + side - 1) / side;
  const int rows = (h + side - 1) / side;
  clear_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows), 1);
  const std::uint32_t alpha = std::uint32_t{0xff} << alpha_shift;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* blocks = clear_.data() + static_cast<std::size_t>(y / side) * cols_;
    for (int c = 0; c < cols_; ++c) {
      const int x0 = c * side, x1 = std::min(w, x0 + side);
      std::uint32_t any = 0;
      for (int x = x0; x < x1; ++x) any |= row[x];
      if (any & alpha) blocks[c] = 0;
    }
  }
}

bool ClearBlocks::clear(int x0, int y0, int x1, int y1) const {
  if (!known()) return false;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_);
  y1 = std::min(y1, h_);
  if (x0 >= x1 || y0 >= y1) return true;
  // The ends are exclusive: x1 = 16 stops at column 15 / 8 = 1.
  for (int r = y0 / side; r <= (y1 - 1) / side; ++r)
    for (int c = x0 / side; c <= (x1 - 1) / side; ++c)
      if (!clear_[static_cast<std::size_t>(r) * cols_ + c]) return false;
  return true;
}

}  // namespace wg
