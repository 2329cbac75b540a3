// The transparent parts of a raster, and squares of a scaled copy drawn from them alone left
// out: a copy drawn so leaves every pixel as the copy drawn in all its squares does.
#include "platform/sdl/clear_blocks.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/shape_raster.hpp"

namespace wg {
namespace {

TEST(ClearBlocks, TellsWhichPartsAreWhollyTransparent) {
  // 20 x 13 pixels, alpha in the top byte, all transparent but for a faint pixel at (15, 3),
  // the last of its block; colour bits are set on every pixel (they do not count).
  std::vector<std::uint32_t> pixels(20 * 13, 0x00ffffffu);
  pixels[3 * 20 + 15] = 0x01000000u;
  const ClearBlocks blocks(pixels.data(), 20, 13, 20, 24);
  struct Case {
    int x0, y0, x1, y1;
    bool clear;
  };
  const Case cases[] = {
      {0, 0, 8, 8, true},       // the block beside the faint pixel's
      {8, 0, 16, 8, false},     // its block
      {10, 4, 12, 5, false},    // within its block, not on it: blocks are whole
      {16, 0, 20, 13, true},    // the last, narrower column of blocks
      {0, 8, 20, 13, true},     // the last, shorter row
      {-50, -50, 8, 30, true},  // cut to the raster
      {30, 0, 40, 13, true},    // wholly outside it
      {5, 5, 5, 9, true},       // empty
      {-5, -5, 100, 100, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(blocks.clear(c.x0, c.y0, c.x1, c.y1), c.clear)
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  EXPECT_FALSE(ClearBlocks().clear(0, 0, 1, 1)) << "nothing known, nothing clear";
  // Alpha in the low byte, rows 24 pixels apart.
  std::vector<std::uint32_t> padded(24 * 2, 0xffffff00u);
  padded[1 * 24 + 19] = 0x000000ffu;
  const ClearBlocks low(padded.data(), 20, 2, 24, 0);
  EXPECT_TRUE(low.clear(0, 0, 16, 2));
  EXPECT_FALSE(low.clear(16, 0, 20, 2));
}

class ClearSquares : public testing::Test {
 protected:
  void SetUp() override {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 200, 160, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
  }

  // A streaming texture of these pixels, blended and filtered as the painter's are.
  TexturePtr texture_of(const std::vector<std::uint32_t>& pixels, int w, int h) {
    TexturePtr t(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, w, h));
    EXPECT_TRUE(t);
    SDL_UpdateTexture(t.get(), nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
  }

  // The drawable's pixels after a fill of stripes and the ops over them.
  std::vector<std::uint32_t> drawn(const std::vector<DrawOp>& ops) {
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
    for (int x = 0; x < 200; x += 10) {
      SDL_SetRenderDrawColor(renderer.get(), static_cast<Uint8>(x), 90, 200, 255);
      const SDL_Rect stripe{x, 0, 10, 160};
      SDL_RenderFillRect(renderer.get(), &stripe);
    }
    render(renderer.get(), ops, SDL_Rect{0, 0, 200, 160});
    SDL_RenderFlush(renderer.get());
    const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
    return {p, p + 200 * 160};
  }

  SurfacePtr surface;
  RendererPtr renderer;
};

TEST_F(ClearSquares, ACopyInSquaresLeavesTheSamePixelsWithTheClearOnesLeftOut) {
  // A letter-like disc near a corner of a box, transparent round it.
  Layer disc;
  disc.type = Layer::Type::ellipse;
  disc.w = disc.h = 10;
  disc.fill = 0x2060c0ffu;
  const Raster inner = rasterise_shape(disc, 14, 10);
  Raster r{48, 40, std::vector<std::uint32_t>(48 * 40, 0x002060c0u)};
  for (int y = 0; y < inner.h; ++y)
    for (int x = 0; x < inner.w; ++x) r.pixels[(y + 3) * 48 + x + 4] = inner.at(x, y);
  const TexturePtr t = texture_of(r.pixels, r.w, r.h);
  const ClearBlocks clear(r.pixels.data(), r.w, r.h, r.w, 24);
  struct Case {
    const char* what;
    SDL_FRect dst;
    SDL_RendererFlip flip;
    bool part;
    SDL_Rect src;
  };
  const Case cases[] = {
      {"scaled up", {3.4f, 7.7f, 160.3f, 133.6f}, SDL_FLIP_NONE, false, {}},
      {"scaled down", {40.2f, 30.5f, 31.0f, 26.0f}, SDL_FLIP_NONE, false, {}},
      {"flipped across", {-20.5f, 5.0f, 190.0f, 150.0f}, SDL_FLIP_HORIZONTAL, false, {}},
      {"flipped upside down", {10.0f, -9.5f, 170.0f, 180.0f}, SDL_FLIP_VERTICAL, false, {}},
      {"a part of it", {12.0f, 3.0f, 150.0f, 140.0f}, SDL_FLIP_NONE, true, {2, 1, 20, 16}},
  };
  for (const Case& c : cases) {
    DrawOp op;
    op.texture = t.get();
    op.raster = 1;
    op.raster_w = r.w;
    op.raster_h = r.h;
    op.dst = c.dst;
    op.flip = c.flip;
    op.part = c.part;
    op.src = c.src;
    op.grid = 16;
    const std::vector<std::uint32_t> every = drawn({op});
    op.clear = &clear;
    const std::vector<std::uint32_t> some = drawn({op});
    for (std::size_t i = 0; i < every.size(); ++i)
      ASSERT_EQ(some[i], every[i]) << c.what << " at " << i % 200 << "," << i / 200;
  }
}

TEST_F(ClearSquares, OnlySquaresWhoseTexelsAreClearWithAMarginAreLeftOut) {
  // An opaque raster said to be clear in its left half: what is left out shows.
  const std::vector<std::uint32_t> red(64 * 64, 0xffff0000u);
  std::vector<std::uint32_t> said = red;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) said[y * 64 + x] = 0;
  const TexturePtr t = texture_of(red, 64, 64);
  const ClearBlocks clear(said.data(), 64, 64, 64, 24);
  DrawOp op;
  op.texture = t.get();
  op.raster = 1;
  op.raster_w = op.raster_h = 64;
  op.dst = {0, 0, 128, 128};  // two pixels a texel
  op.grid = 16;
  op.clear = &clear;
  const std::vector<std::uint32_t> px = drawn({op});
  // Texel 32 is drawn at pixel 64; with a margin of four texels the square ending at 48 is the
  // last left out, the one from 48 to 64 is drawn.
  EXPECT_NE(px[20 * 200 + 47] & 0xffffffu, 0xff0000u);
  EXPECT_EQ(px[20 * 200 + 48] & 0xffffffu, 0xff0000u);
  EXPECT_EQ(px[20 * 200 + 63] & 0xffffffu, 0xff0000u);
  EXPECT_EQ(px[100 * 200 + 120] & 0xffffffu, 0xff0000u);
}

}  // namespace
}  // namespace wg
