// A frame as the list of drawing calls that make it, in order: filled rectangles and copies of
// rasters. Two frames' lists tell where the pictures differ, so that in motion only that is
// drawn again and handed to the window, instead of the whole drawable.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sdl/clear_blocks.hpp"

namespace wg {

// One layer of one owner (a component, by its address), and the layer's index in its picture.
struct LayerKey {
  const void* owner = nullptr;
  std::size_t layer = 0;
  bool operator==(const LayerKey&) const = default;
};
struct LayerKeyHash {
  std::size_t operator()(const LayerKey& k) const {
    return std::hash<const void*>()(k.owner) * 31 + k.layer;
  }
};

// A copy of a raster made without its straight runs (a round rectangle's) to its full size,
// `full` pixels on each axis. Where the op's rectangle is that size, on each axis the `edge`
// pixels at both ends land 1:1 at its ends, and the `middle` pixels between them are copied
// again and again, 1:1, over the rest. Where it is larger (an op drawn in a grid), the edges
// are scaled as the full raster would be and land at its ends, and the middle is stretched
// over what lies between them.
struct RunCopy {
  int edge_x = 0, middle_x = 0, edge_y = 0, middle_y = 0;
  int full_x = 0, full_y = 0;
  bool any() const { return middle_x > 0 && middle_y > 0; }
  bool operator==(const RunCopy&) const = default;
};

struct DrawOp {
  LayerKey which;  // whose layer it draws: an op is matched with the frame before's by this
  SDL_Texture* texture = nullptr;  // null: a fill of `colour`
  std::uint64_t raster = 0;        // the raster's serial number, shared by no other raster
  int raster_w = 0, raster_h = 0;
  std::uint32_t colour = 0;  // 0xRRGGBBAA, for a fill
  bool part = false;         // only `src` of the raster
  SDL_Rect src{};
  SDL_FRect dst{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  // Above 0, a scaled copy drawn as a grid of squares this many pixels a side (from the
  // drawable's corner), each clipped to its square: a part of it is then drawn again exactly as
  // in a whole draw, as long as the part is cut along the grid's lines.
  int grid = 0;
  // The raster's wholly transparent parts, if known: a square of a grid drawn only from them
  // is left out, since it would leave the pixels as they were.
  const ClearBlocks* clear = nullptr;
  // When any(): the raster is drawn over `dst`, whole pixels, from its corners, edges and
  // middle, each copied unscaled, or in a grid scaled.
  RunCopy runs;

  // Whether it draws the same pixels as `o`.
  bool looks_same(const DrawOp& o) const;
  // The whole pixels it may change.
  SDL_Rect reach() const;
  // Whether drawn under a clip rectangle it changes exactly the pixels it changes drawn whole
  // there: a fill and an unscaled, unflipped copy. A scaled copy samples its raster from where
  // the clip cuts it, so it is only ever drawn whole.
  bool exact_when_clipped() const;
};

// Where the frame `now` differs from the frame `before`, both drawn into `area`: a few
// rectangles inside it that hold every op which changed, came or went, and every scaled op
// that overlaps them whole, or, for one drawn in a grid, cut along its grid's lines. Empty when
// nothing differs; nothing when the two cannot be told apart in parts (the order of the layers
// changed, or an owner's layer is drawn twice).
std::optional<std::vector<SDL_Rect>> changed_rects(const std::vector<DrawOp>& before,
                                                   const std::vector<DrawOp>& now,
                                                   const SDL_Rect& area);

// As changed_rects, with the ops matched by what they draw instead of by whose they are: after
// a screen change, whose components are all new, the layers the two screens draw alike (the
// backdrop, its hills, a button that stays) are matched in order, and what either frame draws
// apart from them is drawn again. Never nothing: ops matched in order tell the parts apart.
std::vector<SDL_Rect> changed_rects_by_look(const std::vector<DrawOp>& before,
                                            const std::vector<DrawOp>& now, const SDL_Rect& area);

// Draws the ops that reach into `clip`, clipped to it. The clip stays set.
void render(SDL_Renderer* renderer, const std::vector<DrawOp>& ops, const SDL_Rect& clip);

}  // namespace wg
