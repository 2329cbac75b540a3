// Draws the open screen: its components deepest first (ties in component order), each
// picture's layers in the component's box. Shapes, letters and SVG images are rasterised at
// the pixel size they are drawn at, rounded up to a size bucket, and kept as textures in a
// cache bounded in bytes, least recently used first out.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/byte_lru.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "runtime/picture.hpp"

namespace wg {

class Component;
class Runtime;

struct PainterOptions {
  std::size_t texture_bytes = std::size_t{64} << 20;
  // Shapes larger than this on either side (backdrop hills on a big display) are rasterised
  // at this size and drawn scaled up: their soft edges lose nothing, their memory stays small.
  int max_shape_side = 2048;
};

class ScreenPainter {
 public:
  // Opens the letters' font below `assets`; throws std::runtime_error naming the file if it
  // cannot.
  ScreenPainter(SDL_Renderer* renderer, std::filesystem::path assets, PainterOptions options = {});
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

  // Clears the whole drawable to the bar colour and draws the open screen into the
  // letterbox's area, clipped to it.
  void draw(const Runtime& rt, const Letterbox& box);
  // Rasterises every picture of the open screen at the size it is about to be drawn at (a
  // component at scale 0 at its natural size), so that the screen's first frames are not late.
  void prewarm(const Runtime& rt, const Letterbox& box);
  // Forgets every texture, after the renderer lost them (a device reset).
  void drop_textures();

  std::size_t texture_bytes() const { return textures_.bytes(); }
  std::size_t texture_count() const { return textures_.size(); }
  std::size_t rasterised() const { return rasterised_; }

 private:
  struct Texture {
    TexturePtr texture;
    int w = 0, h = 0;
  };

  void paint(const Component& c, double xscale, double yscale, const DesignToPixels& map,
             bool draw);
  void paint_layer(const Layer& layer, SDL_FRect rect, SDL_RendererFlip flip, bool draw);
  const Texture* shape(const Layer& layer, int w, int h);
  const Texture* glyph(const Layer& layer, int w, int h);
  const Texture* image(const Layer& layer, int w, int h);
  const Texture* keep(const std::string& key, SDL_Surface* surface);
  const Texture* keep(const std::string& key, SDL_Texture* texture, int w, int h);
  // The image's width over its height, learnt from its first raster; 0 until then.
  double image_aspect(const std::string& file) const;

  SDL_Renderer* renderer_;
  std::filesystem::path assets_;
  PainterOptions options_;
  std::vector<unsigned char> font_data_;
  FontPtr font_;
  int font_size_ = 0;
  ByteLru<std::string, Texture> textures_;
  std::unordered_map<std::string, double> aspects_;
  std::set<std::string> failed_;
  std::vector<const Component*> order_;
  PixelRect area_;  // where the design space lies in the drawable
  std::size_t rasterised_ = 0;
};

// The colour of the bars beside the design space: a calm shade of the open screen's
// backdrop (the deepest component whose picture begins with a filled shape).
std::uint32_t bar_colour(const Runtime& rt);

}  // namespace wg
