#include "platform/sdl/screen_painter.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "content/png_size.hpp"
#include "content/svg_size.hpp"
#include "platform/sdl/font_tables.hpp"
#include "platform/sdl/size_bucket.hpp"
#include "runtime/runtime.hpp"

namespace wg {

namespace {

constexpr const char* font_file = "fonts/Andika-Regular.ttf";

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string size_key(int w, int h) {
  return std::to_string(w) + 'x' + std::to_string(h);
}

SDL_Color sdl_colour(std::uint32_t rgba) {
  return {static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
          static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)};
}

bool is_svg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

bool plain_rect(const Layer& l) {
  return l.type == Layer::Type::round_rect && l.radius <= 0 &&
         ((l.stroke & 0xff) == 0 || l.stroke_width <= 0);
}

template <typename Rect>
bool outside(const Rect& r, const PixelRect& area) {
  return r.x >= area.x + area.w || r.y >= area.y + area.h || r.x + r.w <= area.x ||
         r.y + r.h <= area.y;
}

// Says nothing: what a painter ahead of the renderer cannot make, the painter says when it tries.
class QuietLog : public Log {
 public:
  void line(std::string_view) override {}
};

Placed placed(const Component& c) {
  return {&c, c.x, c.y, c.xscale, c.yscale, &c.kind().picture()};
}

// The rectangle with its edges moved to the nearest whole pixels.
SDL_FRect snapped(const SDL_FRect& r) {
  const float x0 = std::round(r.x), y0 = std::round(r.y);
  return {x0, y0, std::max(1.0f, std::round(r.x + r.w) - x0),
          std::max(1.0f, std::round(r.y + r.h) - y0)};
}

}  // namespace

ScreenPainter::ScreenPainter(SDL_Renderer* renderer, const SdlFiles& files, Log& log,
                             PainterOptions options)
    : renderer_(renderer),
      files_(files),
      log_(log),
      options_(options),
      textures_(options.texture_bytes > 0 ? options.texture_bytes : options.min_texture_bytes) {
  // The font is opened on the first letter drawn (FreeType's and HarfBuzz's pages stay out of
  // memory until then); whether its file is there and whole is known now.
  const std::string file = files_.name(font_file);
  const auto ends = files_.ends(font_file, font_directory_bytes, 0);
  if (!ends) throw std::runtime_error(file + ": cannot read the font");
  if (const auto fault = font_tables_fault(ends->head, ends->size))
    throw std::runtime_error(file + ": not a usable font: " + *fault);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
              std::string(info.name) == "software";
}

ScreenPainter::ScreenPainter(Planning, const SdlFiles& files, Log& log, PainterOptions options)
    : renderer_(nullptr),
      files_(files),
      log_(log),
      options_(options),
      textures_(options.texture_bytes > 0 ? options.texture_bytes : options.min_texture_bytes) {}

ScreenPainter::~ScreenPainter() {
  handed_.clear();
  textures_.clear();
  if (!font_) return;
  font_.reset();
  TTF_Quit();
}

HandedRasters ScreenPainter::rasterise_ahead(const std::vector<Placed>& shown, const Letterbox& box,
                                             const SdlFiles& files, RastersOf which,
                                             PainterOptions options) {
  QuietLog quiet;
  ScreenPainter planner(Planning{}, files, quiet, options);
  std::vector<RasterJob> jobs;
  planner.jobs_ = &jobs;
  planner.prewarm(shown, box);
  HandedRasters out;
  for (const RasterJob& job : jobs) {
    const bool image = job.layer.type == Layer::Type::image;
    if (which != RastersOf::all && image != (which == RastersOf::images)) continue;
    if (!image) {
      out.shapes.emplace(job.key, job.runs ? rasterise_collapsed(job.layer, *job.runs)
                                           : rasterise_shape(job.layer, job.w, job.h, job.part));
      continue;
    }
    // As image() makes it.
    const RwPtr rw = files.open(job.layer.image);
    if (!rw) continue;
    SurfacePtr s(is_svg(job.layer.image) ? IMG_LoadSizedSVG_RW(rw.get(), job.w, job.h)
                                         : IMG_LoadPNG_RW(rw.get()));
    if (s && s->w > 0 && s->h > 0) out.images.emplace(job.key, std::move(s));
  }
  return out;
}

void ScreenPainter::take(HandedRasters rasters) {
  // Added to those taken before.
  for (auto& [key, raster] : rasters.shapes)
    if (auto t = made(texture_of(raster), raster.w, raster.h, clear_of(raster)))
      handed_.emplace(key, std::move(*t));
  for (auto& [key, surface] : rasters.images)
    if (auto t = made(SDL_CreateTextureFromSurface(renderer_, surface.get()), surface->w,
                      surface->h, clear_of(surface.get())))
      handed_.emplace(key, std::move(*t));
}

const ScreenPainter::Texture* ScreenPainter::handed(const std::string& key,
                                                    const std::optional<Collapse>& runs) {
  const auto it = handed_.find(key);
  if (it == handed_.end()) return nullptr;
  Texture t = std::move(it->second);
  t.runs = runs;
  handed_.erase(it);
  ++taken_;
  return keep(key, std::move(t));
}

bool ScreenPainter::planned(RasterJob job) {
  if (!jobs_) return false;
  const bool listed = std::any_of(jobs_->begin(), jobs_->end(),
                                  [&](const RasterJob& j) { return j.key == job.key; });
  if (!listed) jobs_->push_back(std::move(job));
  return true;
}

void ScreenPainter::drop_textures() {
  handed_.clear();
  ops_.clear();
  ops_before_.clear();
  drawn_ = false;
  textures_.clear();
}

void ScreenPainter::fit_bound(const PixelRect& area) {
  area_ = area;
  const double longer = std::max({area.w, area.h, 1});
  const double f = options_.raster_window_factor;
  budget_.side = static_cast<int>(
      std::min(static_cast<double>(options_.max_raster_side), std::ceil(f * longer)));
  budget_.pixels =
      std::min(options_.max_raster_pixels,
               std::ceil(options_.raster_area_factor * std::max(area.w, 1) * std::max(area.h, 1)));
  const double area_pixels = static_cast<double>(std::max(area.w, 0)) * std::max(area.h, 0);
  raster_scale_ = area_pixels > options_.max_raster_area && options_.max_raster_area > 0
                      ? std::sqrt(options_.max_raster_area / area_pixels)
                      : 1;
  if (options_.texture_bytes > 0) return;
  const double design_bytes = 4.0 * area_pixels * raster_scale_ * raster_scale_;
  const auto bound = std::clamp(static_cast<std::size_t>(options_.texture_screens * design_bytes),
                                options_.min_texture_bytes,
                                std::max(options_.min_texture_bytes, options_.max_texture_bytes));
  const std::size_t with_screen =
      std::max(bound, std::min(screen_bytes_ + screen_bytes_ / 2, options_.max_held_texture_bytes));
  if (with_screen != textures_.max_bytes()) textures_.set_max_bytes(with_screen);
}

void ScreenPainter::hold_the_screen() {
  // The bytes of the rasters this frame draws, each once.
  std::size_t bytes = 0;
  seen_.clear();
  for (const DrawOp& op : ops_) {
    if (op.texture && seen_.insert(op.raster).second)
      bytes += static_cast<std::size_t>(op.raster_w) * static_cast<std::size_t>(op.raster_h) * 4;
  }
  screen_bytes_ = bytes;
  const std::size_t held = std::min(bytes + bytes / 2, options_.max_held_texture_bytes);
  if (options_.texture_bytes == 0 && held > textures_.max_bytes()) textures_.set_max_bytes(held);
}

std::uint32_t bar_colour(const Runtime& rt) {
  std::uint32_t colour = 0xdde8e4ffu;
  double deepest = 0;
  bool found = false;
  for (const auto& c : rt.components()) {
    if (!c->alive()) continue;
    const auto& layers = c->kind().picture().layers;
    if (layers.empty() || layers.front().type == Layer::Type::image ||
        layers.front().type == Layer::Type::glyph || (layers.front().fill & 0xff) == 0)
      continue;
    if (found && c->depth <= deepest) continue;
    found = true;
    deepest = c->depth;
    colour = layers.front().fill;
  }
  // A little deeper than the backdrop itself, so the edge of the design space reads calmly.
  auto shade = [&](int shift) {
    return static_cast<std::uint32_t>(((colour >> shift) & 0xff) * 0.93 + 0.5) << shift;
  };
  return shade(24) | shade(16) | shade(8) | 0xffu;
}

void ScreenPainter::list_ops(const Runtime& rt, const Letterbox& box) {
  ++frame_;
  ops_.clear();
  fit_bound(box.area);
  if (box.area.w <= 0 || box.area.h <= 0) return;
  order_.clear();
  for (const auto& c : rt.components()) {
    if (c->alive() && !c->kind().picture().layers.empty()) order_.push_back(c.get());
  }
  std::stable_sort(order_.begin(), order_.end(),
                   [](const Component* a, const Component* b) { return a->depth > b->depth; });
  sizes_now_.clear();
  for (const Component* c : order_)
    paint(placed(*c), c->xscale, c->yscale, box.map, true, Sizing::settle);
  std::swap(sizes_before_, sizes_now_);
  hold_the_screen();
}

void ScreenPainter::fill_with_bars(std::uint32_t bar_rgba, const SDL_Rect* part) {
  const SDL_Color bar = sdl_colour(bar_rgba);
  SDL_RenderSetClipRect(renderer_, part);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
  if (part)
    SDL_RenderFillRect(renderer_, part);
  else
    SDL_RenderClear(renderer_);
}

void ScreenPainter::draw(const Runtime& rt, const Letterbox& box) {
  const std::uint32_t bar_rgba = bar_colour(rt);
  fill_with_bars(bar_rgba, nullptr);
  list_ops(rt, box);
  if (box.area.w > 0 && box.area.h > 0)
    render(renderer_, ops_, SDL_Rect{box.area.x, box.area.y, box.area.w, box.area.h});
  SDL_RenderSetClipRect(renderer_, nullptr);
  std::swap(ops_before_, ops_);
  drawn_ = true;
  bar_before_ = bar_rgba;
  area_before_ = box.area;
}

const std::vector<SDL_Rect>* ScreenPainter::draw_changes(const Runtime& rt, const Letterbox& box,
                                                         bool opened) {
  const std::uint32_t bar_rgba = bar_colour(rt);
  const PixelRect& a = box.area;
  if (!drawn_ || bar_rgba != bar_before_ || a != area_before_ || a.w <= 0 || a.h <= 0) {
    draw(rt, box);
    return nullptr;
  }
  list_ops(rt, box);
  const SDL_Rect area{a.x, a.y, a.w, a.h};
  auto rects = opened ? changed_rects_by_look(ops_before_, ops_, area)
                      : changed_rects(ops_before_, ops_, area);
  if (!rects) {
    // Drawn whole, from the ops already listed.
    fill_with_bars(bar_rgba, nullptr);
    render(renderer_, ops_, area);
    SDL_RenderSetClipRect(renderer_, nullptr);
    std::swap(ops_before_, ops_);
    return nullptr;
  }
  changed_ = std::move(*rects);
  // Inside the design area the whole draw starts from the bars' colour too.
  for (const SDL_Rect& r : changed_) {
    fill_with_bars(bar_rgba, &r);
    render(renderer_, ops_, r);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  std::swap(ops_before_, ops_);
  return &changed_;
}

void ScreenPainter::fill_op(LayerOf which, const SDL_FRect& rect, std::uint32_t colour) {
  DrawOp op;
  op.which = which;
  op.colour = colour;
  op.dst = rect;
  ops_.push_back(op);
}

void ScreenPainter::copy_op(LayerOf which, const Texture& t, const SDL_Rect* src,
                            const SDL_FRect& rect, SDL_RendererFlip flip) {
  DrawOp op;
  op.which = which;
  op.texture = t.texture.get();
  op.raster = t.serial;
  op.raster_w = t.w;
  op.raster_h = t.h;
  if (src) {
    op.part = true;
    op.src = *src;
  }
  op.dst = rect;
  op.flip = flip;
  if (t.clear.known()) op.clear = &t.clear;
  ops_.push_back(op);
  // Kept in the cache until the frame is drawn.
  t.frame = frame_;
}

void ScreenPainter::prewarm(const Runtime& rt, const Letterbox& box) {
  std::vector<Placed> shown;
  for (const auto& c : rt.components())
    if (c->alive()) shown.push_back(placed(*c));
  prewarm(shown, box);
}

void ScreenPainter::prewarm(const std::vector<Placed>& shown, const Letterbox& box) {
  ++frame_;
  fit_bound(box.area);
  // What shows in the first frame is taken as settled; a component at scale 0 is about to
  // grow, through size buckets.
  const auto paint_shown = [&] {
    sizes_now_.clear();
    for (const Placed& p : shown) {
      const bool hidden = p.xscale == 0 || p.yscale == 0;
      if (hidden)
        paint(p, 1, 1, box.map, false, Sizing::bucket);
      else
        paint(p, p.xscale, p.yscale, box.map, false, Sizing::exact);
    }
  };
  if (!jobs_) {
    // The rasters of the screen before that this one does not draw are given up before this
    // one's are made, so that the two screens' rasters are never held at once (the frame
    // before stays in the drawable; where the new one differs it is drawn over from the new
    // screen's rasters alone). A first pass only marks those already made.
    marking_ = true;
    paint_shown();
    marking_ = false;
    textures_.erase_if([this](const Texture& t) { return t.frame != frame_; });
  }
  paint_shown();
  std::swap(sizes_before_, sizes_now_);
  // Handed rasters are for this prewarm alone.
  dropped_ += handed_.size();
  handed_.clear();
}

void ScreenPainter::paint(const Placed& c, double xscale, double yscale, const DesignToPixels& map,
                          bool draw, Sizing sizing) {
  if (!c.picture) return;
  const Picture& p = *c.picture;
  for (std::size_t i = 0; i < p.layers.size(); ++i) {
    const Layer& l = p.layers[i];
    double lx = l.x, ly = l.y, lw = l.w, lh = l.h;
    if (l.type == Layer::Type::image) {
      // An image keeps its own aspect, centred in its layer's frame; the component's two
      // scales still stretch it, as they do every layer.
      double aspect = image_aspect(l.image);
      if (aspect == 0 && lw > 0 && lh > 0) {
        const double k = map.scale * raster_scale_;
        const RasterSize first = within(size_bucket(std::abs(lw * xscale * k)),
                                        size_bucket(std::abs(lh * yscale * k)), budget_);
        image(l, first.w, first.h);
        aspect = image_aspect(l.image);
      }
      if (aspect > 0 && lh > 0) {
        if (aspect > lw / lh) {
          lh = lw / aspect;
          ly += (l.h - lh) / 2;
        } else {
          lw = lh * aspect;
          lx += (l.w - lw) / 2;
        }
      }
    }
    double x0 = c.x + (lx - p.ox) * xscale, y0 = c.y + (ly - p.oy) * yscale;
    double x1 = x0 + lw * xscale, y1 = y0 + lh * yscale;
    int flip = SDL_FLIP_NONE;
    if (x1 < x0) std::swap(x0, x1), flip |= SDL_FLIP_HORIZONTAL;
    if (y1 < y0) std::swap(y0, y1), flip |= SDL_FLIP_VERTICAL;
    const Point a = map.to_pixels({x0, y0}), b = map.to_pixels({x1, y1});
    const Point m =
        map.to_pixels({c.x + (lx + lw / 2 - p.ox) * xscale, c.y + (ly + lh / 2 - p.oy) * yscale});
    const Box box{a.x, a.y, b.x - a.x, b.y - a.y, m.x, m.y};
    // A layer whose place is no finite number (a scale of 1e308 and more) is nowhere.
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.w) ||
        !std::isfinite(box.h) || !std::isfinite(box.cx) || !std::isfinite(box.cy))
      continue;
    paint_layer(l, {c.owner, i}, box, static_cast<SDL_RendererFlip>(flip), draw, sizing);
  }
}

void ScreenPainter::paint_layer(const Layer& l, LayerOf which, const Box& box,
                                SDL_RendererFlip flip, bool draw, Sizing sizing) {
  if (!(box.w > 0 && box.h > 0) || outside(box, area_)) return;
  // Within the budget a layer overlapping the design area lies within the budget's side of it,
  // well inside what a float holds.
  if (!fits(box.w, box.h, budget_)) {
    paint_beyond_budget(l, which, box, flip, draw);
    return;
  }
  SDL_FRect rect{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                 static_cast<float>(box.h)};
  if (plain_rect(l)) {
    if (draw) fill_op(which, rect, l.fill);
    return;
  }
  const SDL_FRect whole = snapped(rect);
  const PixelSize exact{static_cast<int>(whole.w), static_cast<int>(whole.h)};
  if (sizing != Sizing::bucket) sizes_now_[which] = exact;
  bool settled = sizing == Sizing::exact;
  if (sizing == Sizing::settle) {
    auto before = sizes_before_.find(which);
    settled = before != sizes_before_.end() && before->second == exact;
  }
  // Above the raster scale's cap a raster is made smaller by it and drawn scaled up.
  double k = raster_scale_;
  int w = size_bucket(rect.w * k), h = size_bucket(rect.h * k);
  // A settled shape larger than a sixteenth of the design area that reaches outside it is
  // made only where it shows; without a stroke (a backdrop's hill) at a smaller scale too.
  std::optional<RasterWindow> window;
  if (settled) {
    rect = whole;
    const bool shape_layer = l.type == Layer::Type::round_rect || l.type == Layer::Type::ellipse;
    const float x0 = std::max(rect.x, static_cast<float>(area_.x));
    const float y0 = std::max(rect.y, static_cast<float>(area_.y));
    const float x1 = std::min(rect.x + rect.w, static_cast<float>(area_.x + area_.w));
    const float y1 = std::min(rect.y + rect.h, static_cast<float>(area_.y + area_.h));
    const bool clipped = x0 > rect.x || y0 > rect.y || x1 < rect.x + rect.w || y1 < rect.y + rect.h;
    const bool backdrop_part =
        shape_layer && clipped && flip == SDL_FLIP_NONE &&
        static_cast<double>(exact.w) * exact.h * 16 > static_cast<double>(area_.w) * area_.h;
    if (backdrop_part && ((l.stroke & 0xff) == 0 || l.stroke_width <= 0))
      k *= std::clamp(options_.backdrop_shape_scale, 0.0625, 1.0);
    w = k < 1 ? std::max(1, static_cast<int>(std::lround(exact.w * k))) : exact.w;
    h = k < 1 ? std::max(1, static_cast<int>(std::lround(exact.h * k))) : exact.h;
    if (backdrop_part) {
      if (k < 1) {
        // The raster's pixels that cover the part that shows, and where they land.
        const double sx = static_cast<double>(w) / rect.w, sy = static_cast<double>(h) / rect.h;
        const int rx0 = static_cast<int>(std::floor((x0 - rect.x) * sx));
        const int ry0 = static_cast<int>(std::floor((y0 - rect.y) * sy));
        const int rx1 = std::min(w, static_cast<int>(std::ceil((x1 - rect.x) * sx)));
        const int ry1 = std::min(h, static_cast<int>(std::ceil((y1 - rect.y) * sy)));
        window = RasterWindow{rx0, ry0, rx1 - rx0, ry1 - ry0};
        rect = {static_cast<float>(rect.x + rx0 / sx), static_cast<float>(rect.y + ry0 / sy),
                static_cast<float>((rx1 - rx0) / sx), static_cast<float>((ry1 - ry0) / sy)};
      } else {
        window = RasterWindow{static_cast<int>(x0 - rect.x), static_cast<int>(y0 - rect.y),
                              static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        rect = {x0, y0, x1 - x0, y1 - y0};
      }
    }
  }
  const Texture* t = nullptr;
  switch (l.type) {
    case Layer::Type::round_rect:
    case Layer::Type::ellipse:
      // Drawn from pieces only where its raster is copied whole: settled and unflipped
      // (SDL's flipped copy takes another way); at its own scale, or above the raster scale's
      // cap scaled up in squares.
      t = shape(l, w, h, window ? &*window : nullptr, settled && !window && flip == SDL_FLIP_NONE);
      break;
    case Layer::Type::glyph:
      t = glyph(l, w, h);
      break;
    case Layer::Type::image:
      t = image(l, w, h);
      break;
  }
  if (!t || !draw) return;
  if (t->runs) {
    // Its full size is the layer's exact one, or scaled from it to that; it is drawn from its
    // pieces.
    copy_op(which, *t, nullptr, rect, flip);
    const Collapse& c = *t->runs;
    ops_.back().runs = {c.x.edge, c.x.middle, c.y.edge, c.y.middle, c.x.full, c.y.full};
    if (k < 1) ops_.back().grid = options_.scaled_grid;
    return;
  }
  // An image keeps its aspect, so its raster may be a pixel off the exact size: copied at its
  // own size it needs no scaling.
  if (settled && k == 1 && std::abs(t->w - rect.w) <= 1 && std::abs(t->h - rect.h) <= 1) {
    rect.w = static_cast<float>(t->w);
    rect.h = static_cast<float>(t->h);
  }
  copy_op(which, *t, nullptr, rect, flip);
  if (k < 1) ops_.back().grid = options_.scaled_grid;
}

void ScreenPainter::paint_beyond_budget(const Layer& l, LayerOf which, const Box& box,
                                        SDL_RendererFlip flip, bool draw) {
  const double ax0 = area_.x, ay0 = area_.y, ax1 = area_.x + area_.w, ay1 = area_.y + area_.h;
  if (plain_rect(l)) {
    if (!draw) return;
    const SDL_FRect seen{static_cast<float>(std::max(box.x, ax0)),
                         static_cast<float>(std::max(box.y, ay0)),
                         static_cast<float>(std::min(box.x + box.w, ax1) - std::max(box.x, ax0)),
                         static_cast<float>(std::min(box.y + box.h, ay1) - std::max(box.y, ay0))};
    fill_op(which, seen, l.fill);
    return;
  }
  if (l.type == Layer::Type::round_rect || l.type == Layer::Type::ellipse) {
    // A shape is the same flipped. It is rasterised at its full size only where it shows, in
    // whole pixels; beyond 2^26 pixels a side it is taken as that long about its own middle,
    // which no window can tell apart.
    constexpr double longest = 1 << 26;
    const double w = std::round(std::min(box.w, longest)), h = std::round(std::min(box.h, longest));
    const double x = std::round(box.cx - w / 2), y = std::round(box.cy - h / 2);
    if (!(w >= 1 && h >= 1) || outside(Box{x, y, w, h, box.cx, box.cy}, area_)) return;
    const double wx0 = std::max(ax0 - x, 0.0), wy0 = std::max(ay0 - y, 0.0);
    const double wx1 = std::min(ax1 - x, w), wy1 = std::min(ay1 - y, h);
    const RasterWindow window{static_cast<int>(wx0), static_cast<int>(wy0),
                              static_cast<int>(wx1 - wx0), static_cast<int>(wy1 - wy0)};
    const Texture* t = shape(l, static_cast<int>(w), static_cast<int>(h), &window);
    if (!t || !draw) return;
    const SDL_FRect at{static_cast<float>(x + wx0), static_cast<float>(y + wy0),
                       static_cast<float>(t->w), static_cast<float>(t->h)};
    copy_op(which, *t, nullptr, at, SDL_FLIP_NONE);
    return;
  }
  // A letter or an image: the largest raster the budget allows, of which the texels that show
  // are drawn scaled up.
  const RasterSize size = within(box.w, box.h, budget_);
  const Texture* t =
      l.type == Layer::Type::glyph ? glyph(l, size.w, size.h) : image(l, size.w, size.h);
  if (!t || !draw) return;
  const double kx = box.w / t->w, ky = box.h / t->h;  // pixels a texel
  const double sx0 = std::clamp(std::floor((std::max(box.x, ax0) - box.x) / kx), 0.0, t->w - 1.0);
  const double sy0 = std::clamp(std::floor((std::max(box.y, ay0) - box.y) / ky), 0.0, t->h - 1.0);
  const double sx1 =
      std::clamp(std::ceil((std::min(box.x + box.w, ax1) - box.x) / kx), sx0 + 1, 1.0 * t->w);
  const double sy1 =
      std::clamp(std::ceil((std::min(box.y + box.h, ay1) - box.y) / ky), sy0 + 1, 1.0 * t->h);
  // Where those texels land; a texel larger than the design area is cut to a margin about it.
  const double mx = area_.w, my = area_.h;
  const double dx0 = std::max(box.x + sx0 * kx, ax0 - mx),
               dy0 = std::max(box.y + sy0 * ky, ay0 - my);
  const double dx1 = std::min(box.x + sx1 * kx, ax1 + mx),
               dy1 = std::min(box.y + sy1 * ky, ay1 + my);
  const int fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
  const SDL_Rect src{static_cast<int>(fx ? t->w - sx1 : sx0),
                     static_cast<int>(fy ? t->h - sy1 : sy0), static_cast<int>(sx1 - sx0),
                     static_cast<int>(sy1 - sy0)};
  const SDL_FRect dst{static_cast<float>(dx0), static_cast<float>(dy0),
                      static_cast<float>(dx1 - dx0), static_cast<float>(dy1 - dy0)};
  copy_op(which, *t, &src, dst, flip);
}

std::optional<ScreenPainter::Texture> ScreenPainter::made(SDL_Texture* texture, int w, int h,
                                                          ClearBlocks clear) {
  if (!texture) {
    log_.line(std::string("wordgarden: cannot make a texture: ") + SDL_GetError());
    return std::nullopt;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return Texture{TexturePtr(texture), w, h, ++serials_, 0, std::move(clear), std::nullopt};
}

ClearBlocks ScreenPainter::clear_of(const SDL_Surface* s) const {
  if (!software_ || !s || !s->pixels || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 ||
      s->format->Amask == 0)
    return {};
  return ClearBlocks(static_cast<const std::uint32_t*>(s->pixels), s->w, s->h,
                     static_cast<std::size_t>(s->pitch) / 4, s->format->Ashift);
}

ClearBlocks ScreenPainter::clear_of(const Raster& r) const {
  if (!software_) return {};
  return ClearBlocks(r.pixels.data(), r.w, r.h, static_cast<std::size_t>(r.w), 24);
}

const ScreenPainter::Texture* ScreenPainter::keep(const std::string& key, SDL_Texture* texture,
                                                  int w, int h, ClearBlocks clear,
                                                  const std::optional<Collapse>& runs) {
  std::optional<Texture> t = made(texture, w, h, std::move(clear));
  if (!t) return nullptr;
  t->runs = runs;
  return keep(key, std::move(*t));
}

const ScreenPainter::Texture* ScreenPainter::keep(const std::string& key, Texture texture) {
  ++rasterised_;
  const auto bytes = static_cast<std::size_t>(texture.w) * static_cast<std::size_t>(texture.h) * 4;
  peak_texture_bytes_ = std::max(peak_texture_bytes_, textures_.bytes() + bytes);
  // Rasters the frame being listed draws stay until it is drawn.
  return &textures_.put(key, std::move(texture), bytes,
                        [this](const Texture& t) { return t.frame == frame_; });
}

const ScreenPainter::Texture* ScreenPainter::keep(const std::string& key, SDL_Surface* surface) {
  SurfacePtr owned(surface);
  return keep(key, SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h,
              clear_of(surface));
}

const ScreenPainter::Texture* ScreenPainter::cached(const std::string& key) {
  Texture* t = textures_.find(key);
  if (t && marking_) t->frame = frame_;
  return t;
}

const ScreenPainter::Texture* ScreenPainter::shape(const Layer& l, int w, int h,
                                                   const RasterWindow* window, bool whole_copy) {
  const int asked_w = w, asked_h = h;
  // A whole shape beyond the longest side is made smaller and scaled up; a window of one is no
  // larger than the design area anyway.
  const int longest = std::max(w, h);
  if (!window && longest > options_.max_shape_side) {
    const double k = static_cast<double>(options_.max_shape_side) / longest;
    w = std::max(1, static_cast<int>(std::ceil(w * k)));
    h = std::max(1, static_cast<int>(std::ceil(h * k)));
  }
  if (!window) {
    const RasterSize fit = within(w, h, budget_);
    w = fit.w;
    h = fit.h;
  } else if (!fits(window->w, window->h, budget_)) {
    return nullptr;
  }
  if (w <= 0 || h <= 0) return nullptr;
  // Copied at its raster's size only if the raster keeps the size asked for.
  const std::optional<Collapse> runs = whole_copy && !window && w == asked_w && h == asked_h
                                           ? collapse_of(l, w, h, options_.run_middle)
                                           : std::nullopt;
  const std::string key =
      std::string(l.type == Layer::Type::ellipse ? "e|" : "r|") + std::to_string(l.fill) + '|' +
      std::to_string(l.stroke) + '|' + number(l.stroke_width) + '|' + number(l.radius) + '|' +
      number(l.w) + '|' + number(l.h) + '|' + size_key(w, h) +
      (window ? '@' + std::to_string(window->x) + ',' + std::to_string(window->y) + ',' +
                    size_key(window->w, window->h)
              : std::string()) +
      (runs ? "~" + std::to_string(runs->x.middle) + ',' + std::to_string(runs->y.middle)
            : std::string());
  if (const Texture* t = cached(key)) return t;
  if (marking_) return nullptr;
  const RasterWindow part =
      runs ? RasterWindow{0, 0, runs->x.kept(), runs->y.kept()}
           : shape_window(l, w, h, window ? *window : RasterWindow{0, 0, w, h});
  if (part.w <= 0 || part.h <= 0) return nullptr;
  if (planned({key, l, w, h, part, runs})) return nullptr;
  if (const Texture* t = handed(key, runs)) return t;
  if (software_) {
    // The software renderer's texture is plain memory: the shape is made right there, without
    // a copy of its own beside it (7.5 MB for a backdrop's hill in a 4K window).
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
    void* pixels = nullptr;
    int pitch = 0;
    ClearBlocks clear;
    if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
      if (runs)
        rasterise_collapsed_into(l, *runs, static_cast<std::uint32_t*>(pixels),
                                 static_cast<std::size_t>(pitch) / 4);
      else
        rasterise_shape_into(l, w, h, part, static_cast<std::uint32_t*>(pixels),
                             static_cast<std::size_t>(pitch) / 4);
      clear = ClearBlocks(static_cast<const std::uint32_t*>(pixels), part.w, part.h,
                          static_cast<std::size_t>(pitch) / 4, 24);
      SDL_UnlockTexture(tex);
    }
    return keep(key, tex, part.w, part.h, std::move(clear), runs);
  }
  const Raster r = runs ? rasterise_collapsed(l, *runs) : rasterise_shape(l, w, h, part);
  return keep(key, texture_of(r), r.w, r.h, {}, runs);
}

SDL_Texture* ScreenPainter::texture_of(const Raster& r) {
  if (!software_) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
    if (tex) SDL_UpdateTexture(tex, nullptr, r.pixels.data(), r.w * 4);
    return tex;
  }
  // As shape() makes it with the software renderer, from pixels made elsewhere.
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
  void* pixels = nullptr;
  int pitch = 0;
  if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < r.h; ++y)
      std::copy_n(r.pixels.data() + static_cast<std::size_t>(y) * r.w, r.w,
                  reinterpret_cast<std::uint32_t*>(static_cast<char*>(pixels) + y * pitch));
    SDL_UnlockTexture(tex);
  }
  return tex;
}

const ScreenPainter::Texture* ScreenPainter::glyph(const Layer& l, int w, int h) {
  if (jobs_) return nullptr;  // letters need the font, which only the painter opens
  const RasterSize fit = within(w, h, budget_);
  w = fit.w;
  h = fit.h;
  if (w <= 0 || h <= 0) return nullptr;
  const std::string key = "g|" + l.text + '|' + std::to_string(l.fill) + '|' + size_key(w, h);
  if (const Texture* t = cached(key)) return t;
  if (marking_ || !open_font()) return nullptr;
  const int size = std::max(1, static_cast<int>(std::lround(h * 0.75)));
  if (size != font_size_ && TTF_SetFontSize(font_.get(), size) == 0) font_size_ = size;
  // A text far wider than its box is made at a size whose line keeps within the budget too;
  // what lies beyond the box is cut off anyway.
  int text_w = 0, text_h = 0;
  if (TTF_SizeUTF8(font_.get(), l.text.c_str(), &text_w, &text_h) == 0 &&
      !fits(text_w, text_h, budget_)) {
    const RasterSize line = within(text_w, text_h, budget_);
    const int smaller = std::max(
        1, static_cast<int>(font_size_ * std::min(1.0 * line.w / text_w, 1.0 * line.h / text_h)));
    if (TTF_SetFontSize(font_.get(), smaller) == 0) font_size_ = smaller;
  }
  const SDL_Color ink = sdl_colour(l.fill);
  SurfacePtr text(TTF_RenderUTF8_Blended(font_.get(), l.text.c_str(), ink));
  SurfacePtr box(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!text || !box) return nullptr;
  // Transparent pixels carry the ink's colour so that filtered scaling leaves no dark fringe.
  SDL_FillRect(box.get(), nullptr, SDL_MapRGBA(box->format, ink.r, ink.g, ink.b, 0));
  // Letters share one baseline, placed so that the span from a descender's foot to an
  // ascender's top sits in the middle of the box.
  int ascender = 0, descender = 0, unused = 0;
  TTF_GlyphMetrics32(font_.get(), 'd', &unused, &unused, &unused, &ascender, &unused);
  TTF_GlyphMetrics32(font_.get(), 'p', &unused, &unused, &descender, &unused, &unused);
  const int baseline = static_cast<int>(std::lround(h / 2.0 + (ascender + descender) / 2.0));
  SDL_Rect at{(w - text->w) / 2, baseline - TTF_FontAscent(font_.get()), text->w, text->h};
  SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(text.get(), nullptr, box.get(), &at);
  return keep(key, box.release());
}

bool ScreenPainter::open_font() {
  if (font_) return true;
  if (font_failed_) return false;
  font_failed_ = true;
  const std::string file = files_.name(font_file);
  // FreeType reads the font through the file as it needs it, rather than a copy held whole
  // (0.7 MB).
  RwPtr rw = files_.open(font_file);
  if (!rw) {
    log_.line("wordgarden: font " + file + ": cannot read it (" + SDL_GetError() +
              "); letters are left out");
    return false;
  }
  if (TTF_Init() != 0) {
    log_.line(std::string("wordgarden: cannot start SDL_ttf: ") + TTF_GetError() +
              "; letters are left out");
    return false;
  }
  font_size_ = 64;
  font_.reset(TTF_OpenFontRW(rw.release(), 1, font_size_));
  if (!font_) {
    log_.line("wordgarden: font " + file + ": not a usable font: " + TTF_GetError() +
              "; letters are left out");
    TTF_Quit();
    return false;
  }
  font_failed_ = false;
  return true;
}

double ScreenPainter::image_aspect(const std::string& file) {
  auto it = aspects_.find(file);
  if (it != aspects_.end()) return it->second;
  if (!is_svg(file)) return 0;
  // The size the file declares, read from its first few kilobytes.
  const auto ends = files_.ends(file, 4096, 0);
  const auto size = ends ? svg_declared_size(ends->head) : std::nullopt;
  if (!size) return 0;
  return aspects_[file] = size->w / size->h;
}

const ScreenPainter::Texture* ScreenPainter::image(const Layer& l, int w, int h) {
  const bool svg = is_svg(l.image);
  if (svg) {
    const RasterSize fit = within(w, h, budget_);
    w = fit.w;
    h = fit.h;
  }
  // An SVG is rasterised at each size it is drawn at; other images once, at their own size.
  const std::string key = "i|" + l.image + (svg ? '|' + size_key(w, h) : std::string());
  if (const Texture* t = cached(key)) return t;
  if (marking_) return nullptr;
  if (failed_.count(l.image) || w <= 0 || h <= 0) return nullptr;
  auto leave_out = [&](const std::string& why) {
    log_.line("wordgarden: picture " + files_.name(l.image) + ": " + why + "; it is left out");
    failed_.insert(l.image);
    return nullptr;
  };
  // Taken as it is: it was made by this function's own steps, the checks below among them.
  if (const Texture* t = handed(key)) {
    aspects_.emplace(l.image, static_cast<double>(t->w) / t->h);
    return t;
  }
  if (!svg) {
    // Decoding takes four bytes a pixel, so the size the header declares is checked first.
    // The limit is the budget's fixed one, not the window's: a picture's own size does not
    // change with the window.
    const auto ends = files_.ends(l.image, 24, 0);
    const auto png = ends ? png_declared_size(ends->head) : std::nullopt;
    if (ends && !png) return leave_out("not a PNG or SVG picture");
    if (png && (png->w > options_.max_raster_side || png->h > options_.max_raster_side ||
                static_cast<double>(png->w) * png->h > options_.max_raster_pixels))
      return leave_out(std::to_string(png->w) + "x" + std::to_string(png->h) +
                       " pixels, more than a picture may have (" +
                       std::to_string(options_.max_raster_side) + " a side, " +
                       number(options_.max_raster_pixels) + " in all)");
  }
  if (planned({key, l, w, h, {}, std::nullopt})) return nullptr;
  SDL_Surface* s = nullptr;
  if (const RwPtr rw = files_.open(l.image))
    s = svg ? IMG_LoadSizedSVG_RW(rw.get(), w, h) : IMG_LoadPNG_RW(rw.get());
  if (!s || s->w <= 0 || s->h <= 0) {
    if (s) SDL_FreeSurface(s);
    return leave_out(s ? "empty" : IMG_GetError());
  }
  aspects_.emplace(l.image, static_cast<double>(s->w) / s->h);
  return keep(key, s);
}

}  // namespace wg
