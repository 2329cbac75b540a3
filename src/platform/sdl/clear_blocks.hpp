// Which parts of a raster are wholly transparent, in blocks of 8x8 pixels: a scaled copy of it
// drawn square by square leaves the squares whose pixels come from such parts alone as they
// were, so they need not be drawn (a letter's box, a picture's margins, a hill's sky).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wg {

class ClearBlocks {
 public:
  static constexpr int side = 8;

  // None known: no part is taken as transparent.
  ClearBlocks() = default;
  // Of w x h pixels of 32 bits, rows `pitch` pixels apart, whose alpha is (p >> alpha_shift)
  // & 0xff.
  ClearBlocks(const std::uint32_t* pixels, int w, int h, std::size_t pitch, int alpha_shift);

  // Whether every pixel of the raster in [x0, x1) x [y0, y1) is transparent; the rectangle is
  // cut to the raster first, and one wholly outside it is clear. Without a map, never.
  bool clear(int x0, int y0, int x1, int y1) const;
  bool known() const { return w_ > 0; }

 private:
  int w_ = 0, h_ = 0, cols_ = 0;
  std::vector<std::uint8_t> clear_;  // a block's byte: 1 when all its pixels are transparent
};

}  // namespace wg
