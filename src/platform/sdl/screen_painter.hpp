// Draws the open screen: its components deepest first (ties in component order), each
// picture's layers in the component's box. Shapes, letters and SVG images are rasterised and
// kept as textures in a cache bounded in bytes, least recently used first out. A layer drawn
// at the same size as in the frame before is settled: it is rasterised at its exact size in
// whole pixels and copied as it is, which in software costs half as much as a filtered
// scaling; a large shape that reaches outside the design area (the backdrop hills) is
// rasterised only where it shows, and without a stroke at half scale. A new screen's prewarm
// gives up the rasters of the screen before that it does not draw before it makes its own. A
// layer that changes size (a tile growing, a button wiggling) is rasterised at its size rounded
// up to a size bucket and scaled down, so that an animation reuses a few dozen rasters instead
// of making one a frame. Every raster keeps within
// a pixel budget set by the window's size, whatever the screen data asks: a layer drawn larger
// than that (at an extreme scale) is drawn only where it shows, a shape rasterised there alone
// and a letter or an image from a raster within the budget, scaled up. In a window larger than
// 2560x1600 every raster is made at that window's scale and drawn scaled up, in squares, so
// that a part of the frame is drawn again exactly as the whole frame draws it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sdl/byte_lru.hpp"
#include "platform/sdl/clear_blocks.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/shape_raster.hpp"
#include "platform/sdl/size_bucket.hpp"
#include "runtime/picture.hpp"
#include "runtime/platform.hpp"

namespace wg {

class Component;
class Runtime;

// What a component shows, as the painter needs it: where it stands, its scales and its picture.
// `owner` tells its layers apart from every other component's.
struct Placed {
  const void* owner = nullptr;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  const Picture* picture = nullptr;
};

// Rasters made before the painter that draws them exists (ScreenPainter::rasterise_ahead), by
// the painter's own keys: shapes as pixels, images as surfaces.
struct HandedRasters {
  std::unordered_map<std::string, Raster> shapes;
  std::unordered_map<std::string, SurfacePtr> images;
  std::size_t size() const { return shapes.size() + images.size(); }
};

// Which of a screen's rasters to make ahead: shapes and images can be made on two threads.
enum class RastersOf { all, shapes, images };

struct PainterOptions {
  // The texture cache's bound: this many bytes, or with 0, `texture_screens` times the bytes
  // of the design area as drawn, but at least `min_texture_bytes` and at most
  // `max_texture_bytes`, which a design area of 1550x970 reaches, so that a larger window keeps
  // the same bound (the window's own pixels grow with it, 16 MB at 2560x1600, 33 MB at 4K); but
  // always half as much again as the rasters of the frame on screen (hold_the_screen). Over the
  // tour in a 2560x1600 window 12 MiB peaked at 57 MB, 16 MiB at 61 MB, for 6,400 rasters
  // against 4,545 and no slower screen change (p99 15 ms). A
  // learn screen's reveal makes about one design area of rasters (its tiles at each size they grow
  // through), the backdrops in use a fifth of one; two areas hold those and the screen before.
  // Measured over a tour of every screen, three made a fifth fewer rasters for 7.5 MB more at full
  // HD, and neither made a screen change late.
  std::size_t texture_bytes = 0;
  double texture_screens = 2;
  std::size_t min_texture_bytes = std::size_t{8} << 20;
  std::size_t max_texture_bytes = std::size_t{12} << 20;
  // Shapes larger than this on either side (backdrop hills on a big display) are rasterised
  // at this size and drawn scaled up: their soft edges lose nothing, their memory stays small.
  int max_shape_side = 2048;
  // A settled shape without a stroke larger than a sixteenth of the design area that reaches
  // outside it (a backdrop's hill) is rasterised at this scale and drawn scaled up, in squares
  // as below: its edge is soft anyway, and its raster holds a quarter of the pixels (1.1 MB
  // less on the main menu in a 1382x864 window).
  double backdrop_shape_scale = 0.5;
  // The raster budget: on each side at most `raster_window_factor` times the design area's
  // longer side as drawn, and at most `raster_area_factor` times its pixels, but never more
  // than `max_raster_side` a side nor `max_raster_pixels` in all. Real pictures are drawn at
  // most a little larger than the design area; twice it leaves room to spare (32 MB a raster
  // in a 2560x1600 window).
  double raster_window_factor = 2;
  double raster_area_factor = 2;
  int max_raster_side = 8192;
  double max_raster_pixels = 4096.0 * 4096;
  // Rasters are made at most at the scale of a design area of this many pixels (a 2560x1600
  // window's), and in a larger window drawn scaled up: its own pixels are already 33 MB at 4K,
  // and a learn screen's rasters there would take 15 MB more.
  double max_raster_area = 2560.0 * 1600;
  // Such a copy is drawn in squares of this many pixels, so that in motion only the squares
  // where the frame changed are drawn again; SDL's scaled copy of one square needs a scratch
  // copy of 64 KiB, below the size at which memory comes fresh from the system.
  int scaled_grid = 128;
  // The most the bound may grow to hold the frame on screen (hold_the_screen): a 4K learn
  // screen's rasters take about 15 MB; a frame drawing more (layers at extreme scales, which
  // start-up refuses) makes them again as it draws instead of keeping them all.
  std::size_t max_held_texture_bytes = std::size_t{48} << 20;
  // A round rectangle copied whole whose sides have straight runs longer than this many
  // pixels is rasterised with only this many of each run's identical columns (rows) between
  // its corners, and drawn from it piece by piece: at its raster's own size unscaled, the same
  // pixels for a fraction of the memory (the main menu's big buttons, 0.5 MiB as a whole
  // raster in a 1382x864 window); above the raster scale's cap each piece scaled, its corners
  // as the whole raster's are, its middle stretched over the run (a 4K word card, 2.1 MB as a
  // whole raster). 0: every round rectangle is rasterised whole.
  int run_middle = 64;
};

class ScreenPainter {
 public:
  // Reads the letters' font and the pictures from `files`, and says on `log` what cannot be
  // drawn; both must outlive the painter. Throws std::runtime_error naming the font's file if it
  // is missing or not whole; the font itself is opened when the first letter is drawn.
  ScreenPainter(SDL_Renderer* renderer, const SdlFiles& files, Log& log,
                PainterOptions options = {});
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

  // Clears the whole drawable to the bar colour and draws the open screen into the
  // letterbox's area, clipped to it.
  void draw(const Runtime& rt, const Letterbox& box);
  // Draws the open screen as draw() does, but only where it differs from what the last draw
  // left in the drawable, which must still hold it. Returns the rectangles drawn (none when
  // nothing differs), or null when it drew the whole drawable: on the first draw, when the
  // letterbox or the bars changed, or when the layers' order did. With `opened` (the first
  // frame of a new screen, whose components are all new) the layers are matched by what they
  // draw rather than by whose they are, so that what the two screens share is not drawn again.
  const std::vector<SDL_Rect>* draw_changes(const Runtime& rt, const Letterbox& box,
                                            bool opened = false);
  // Rasterises every picture of the open screen at the size it is about to be drawn at (a
  // component at scale 0 at its natural size), so that the screen's first frames are not late.
  void prewarm(const Runtime& rt, const Letterbox& box);
  // The rasters a prewarm of `shown` in a drawable laid out as `box` would make, made here
  // without a renderer: safe on a thread of its own, so that the first screen's rasters are
  // made while the window and the font are. Letters are left to the painter; a picture that
  // cannot be made is left out without a word (the painter says it when it tries).
  static HandedRasters rasterise_ahead(const std::vector<Placed>& shown, const Letterbox& box,
                                       const SdlFiles& files, RastersOf which = RastersOf::all,
                                       PainterOptions options = {});
  // Makes textures of these rasters now (while the main thread waits for the data), which the
  // next prewarm takes in place of making them, each only for its own key (the same layer at
  // the same size, hence the same pixels); what it does not take is dropped.
  void take(HandedRasters rasters);
  // How many handed rasters were taken, and how many dropped unused.
  std::size_t taken() const { return taken_; }
  std::size_t dropped() const { return dropped_; }
  // Forgets every texture, after the renderer lost them (a device reset).
  void drop_textures();

  std::size_t texture_bytes() const { return textures_.bytes(); }
  std::size_t texture_bound() const { return textures_.max_bytes(); }
  std::size_t texture_count() const { return textures_.size(); }
  // The most bytes of textures held at once in the cache, a new one beside those it may push
  // out counted together.
  std::size_t peak_texture_bytes() const { return peak_texture_bytes_; }
  std::size_t rasterised() const { return rasterised_; }
  // SDL's software renderer: a texture is plain memory, and the drawable is the window's own
  // pixels, which keep what was drawn until it is drawn over.
  bool software() const { return software_; }

 private:
  struct Texture {
    TexturePtr texture;
    int w = 0, h = 0;
    std::uint64_t serial = 0;         // no other raster has the same
    mutable std::uint64_t frame = 0;  // the last draw that used it
    ClearBlocks clear;                // its transparent parts, on the software renderer
    std::optional<Collapse> runs;     // made without its straight runs, drawn from pieces
  };

  // One layer of one component, to know whether it is drawn at the size it had before.
  using LayerOf = LayerKey;
  // A raster a prewarm ahead of the painter would make (rasterise_ahead).
  struct RasterJob {
    std::string key;
    Layer layer;
    int w = 0, h = 0;
    RasterWindow part;             // for a shape: the part of its w x h raster that is made
    std::optional<Collapse> runs;  // or the raster made without its straight runs
  };
  struct Planning {};
  // A painter with no renderer and no font that only lists the rasters it would make.
  ScreenPainter(Planning, const SdlFiles& files, Log& log, PainterOptions options);
  struct PixelSize {
    int w, h;
    bool operator==(const PixelSize&) const = default;
  };
  // How a layer is to be drawn this time.
  enum class Sizing { settle, bucket, exact };
  // A layer's place in the drawable's pixels, before it is known to fit in a float; its middle
  // worked out on its own, so that it stays exact at any scale.
  struct Box {
    double x, y, w, h;
    double cx, cy;
  };

  // Sets the texture bound for the design area as it is drawn now, the raster budget and the
  // raster scale.
  void fit_bound(const PixelRect& area);
  // Raises the texture bound, if need be, to half as much again as the rasters the frame just
  // listed draws, so that a screen whose own rasters outgrow the bound (in a 4K window) does
  // not make them again every frame; the next frame's fit_bound keeps it there while it lasts.
  void hold_the_screen();
  void prewarm(const std::vector<Placed>& shown, const Letterbox& box);
  void paint(const Placed& c, double xscale, double yscale, const DesignToPixels& map, bool draw,
             Sizing sizing);
  void paint_layer(const Layer& layer, LayerOf which, const Box& box, SDL_RendererFlip flip,
                   bool draw, Sizing sizing);
  // A layer beyond the raster budget: only the part of it inside the design area.
  void paint_beyond_budget(const Layer& layer, LayerOf which, const Box& box, SDL_RendererFlip flip,
                           bool draw);
  // Fills the whole drawable, or only `part` (leaving the clip there), with the bars' colour.
  void fill_with_bars(std::uint32_t bar_rgba, const SDL_Rect* part);
  // Puts the ops of the open screen's layers into ops_, in the order they are drawn.
  void list_ops(const Runtime& rt, const Letterbox& box);
  void fill_op(LayerOf which, const SDL_FRect& rect, std::uint32_t colour);
  void copy_op(LayerOf which, const Texture& t, const SDL_Rect* src, const SDL_FRect& rect,
               SDL_RendererFlip flip);
  // The cached texture for `key`, now the most recently used; while marking, marked as one
  // the frame uses.
  const Texture* cached(const std::string& key);
  // A shape's raster; with `whole_copy` (it is copied whole, at the raster's own size or
  // scaled up in squares) a round rectangle's is made without its straight runs where it has
  // them.
  const Texture* shape(const Layer& layer, int w, int h, const RasterWindow* window,
                       bool whole_copy = false);
  const Texture* glyph(const Layer& layer, int w, int h);
  // Opens the font, once; false (said on the log the first time) when it cannot be.
  bool open_font();
  const Texture* image(const Layer& layer, int w, int h);
  const Texture* keep(const std::string& key, SDL_Surface* surface);
  const Texture* keep(const std::string& key, SDL_Texture* texture, int w, int h,
                      ClearBlocks clear = {}, const std::optional<Collapse>& runs = {});
  const Texture* keep(const std::string& key, Texture texture);
  // A texture with the painter's settings, or none (said on the log) when it was not made.
  std::optional<Texture> made(SDL_Texture* texture, int w, int h, ClearBlocks clear = {});
  // The transparent parts of a raster about to be a texture: known on the software renderer,
  // which draws capped rasters in squares and leaves out those they would not change.
  ClearBlocks clear_of(const SDL_Surface* surface) const;
  ClearBlocks clear_of(const Raster& raster) const;
  // A texture holding the raster's pixels.
  SDL_Texture* texture_of(const Raster& raster);
  // The texture made of a handed raster for `key`, moved into the cache; null when none.
  const Texture* handed(const std::string& key, const std::optional<Collapse>& runs = {});
  // In planning, lists the job (once a key) and says so.
  bool planned(RasterJob job);
  // The image's width over its height: for an SVG the size it declares, else learnt from its
  // first raster; 0 until then.
  double image_aspect(const std::string& file);

  SDL_Renderer* renderer_;
  const SdlFiles& files_;
  Log& log_;
  PainterOptions options_;
  FontPtr font_;
  bool font_failed_ = false;
  bool software_ = false;
  int font_size_ = 0;
  ByteLru<std::string, Texture> textures_;
  std::unordered_map<std::string, double> aspects_;
  std::set<std::string> failed_;
  std::vector<const Component*> order_;
  // Each layer's exact size when it was last drawn, and in the draw going on.
  std::unordered_map<LayerOf, PixelSize, LayerKeyHash> sizes_before_, sizes_now_;
  PixelRect area_;  // where the design space lies in the drawable
  // What the last draw drew, while the drawable still holds it, and what this one draws.
  std::vector<DrawOp> ops_before_, ops_;
  bool drawn_ = false;
  std::uint32_t bar_before_ = 0;
  PixelRect area_before_;
  std::vector<SDL_Rect> changed_;
  std::uint64_t frame_ = 0;
  std::size_t screen_bytes_ = 0;  // the rasters the last frame listed draws
  std::unordered_set<std::uint64_t> seen_;
  std::uint64_t serials_ = 0;
  RasterBudget budget_;
  // Raster pixels a drawable pixel: 1, or less in a design area beyond max_raster_area.
  double raster_scale_ = 1;
  std::size_t rasterised_ = 0;
  std::size_t peak_texture_bytes_ = 0;
  // Planning (rasterise_ahead): the jobs listed, by key; else the rasters handed over.
  std::vector<RasterJob>* jobs_ = nullptr;
  // In a prewarm's first pass: rasters are only looked up and marked, none is made.
  bool marking_ = false;
  std::unordered_map<std::string, Texture> handed_;
  std::size_t taken_ = 0, dropped_ = 0;
};

// The colour of the bars beside the design space: a calm shade of the open screen's
// backdrop (the deepest component whose picture begins with a filled shape).
std::uint32_t bar_colour(const Runtime& rt);

}  // namespace wg
