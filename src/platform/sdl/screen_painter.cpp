#include "platform/sdl/screen_painter.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "content/svg_size.hpp"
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

bool outside(const SDL_FRect& r, const PixelRect& area) {
  return r.x >= area.x + area.w || r.y >= area.y + area.h || r.x + r.w <= area.x ||
         r.y + r.h <= area.y;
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
  const std::string file = files_.name(font_file);
  // FreeType reads the font through the file as it needs it, rather than a copy held whole
  // (0.7 MB).
  RwPtr font_file_rw = files_.open(font_file);
  if (!font_file_rw) throw std::runtime_error(file + ": cannot read the font");
  if (TTF_Init() != 0)
    throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  font_size_ = 64;
  font_.reset(TTF_OpenFontRW(font_file_rw.release(), 1, font_size_));
  if (!font_) {
    TTF_Quit();
    throw std::runtime_error(file + ": not a usable font: " + TTF_GetError());
  }
}

ScreenPainter::~ScreenPainter() {
  textures_.clear();
  font_.reset();
  TTF_Quit();
}

void ScreenPainter::drop_textures() {
  textures_.clear();
}

void ScreenPainter::fit_bound(const PixelRect& area) {
  area_ = area;
  if (options_.texture_bytes > 0) return;
  const double design_bytes = 4.0 * std::max(area.w, 0) * std::max(area.h, 0);
  const auto bound = std::clamp(static_cast<std::size_t>(options_.texture_screens * design_bytes),
                                options_.min_texture_bytes,
                                std::max(options_.min_texture_bytes, options_.max_texture_bytes));
  if (bound != textures_.max_bytes()) textures_.set_max_bytes(bound);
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

void ScreenPainter::draw(const Runtime& rt, const Letterbox& box) {
  const SDL_Color bar = sdl_colour(bar_colour(rt));
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
  SDL_RenderClear(renderer_);
  fit_bound(box.area);
  if (box.area.w <= 0 || box.area.h <= 0) return;
  const SDL_Rect clip{box.area.x, box.area.y, box.area.w, box.area.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  order_.clear();
  for (const auto& c : rt.components()) {
    if (c->alive() && !c->kind().picture().layers.empty()) order_.push_back(c.get());
  }
  std::stable_sort(order_.begin(), order_.end(),
                   [](const Component* a, const Component* b) { return a->depth > b->depth; });
  sizes_now_.clear();
  for (const Component* c : order_) paint(*c, c->xscale, c->yscale, box.map, true, Sizing::settle);
  std::swap(sizes_before_, sizes_now_);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void ScreenPainter::prewarm(const Runtime& rt, const Letterbox& box) {
  fit_bound(box.area);
  // What shows in the first frame is taken as settled; a component at scale 0 is about to
  // grow, through size buckets.
  sizes_now_.clear();
  for (const auto& c : rt.components()) {
    if (!c->alive()) continue;
    const bool hidden = c->xscale == 0 || c->yscale == 0;
    if (hidden)
      paint(*c, 1, 1, box.map, false, Sizing::bucket);
    else
      paint(*c, c->xscale, c->yscale, box.map, false, Sizing::exact);
  }
  std::swap(sizes_before_, sizes_now_);
}

void ScreenPainter::paint(const Component& c, double xscale, double yscale,
                          const DesignToPixels& map, bool draw, Sizing sizing) {
  const Picture& p = c.kind().picture();
  for (std::size_t i = 0; i < p.layers.size(); ++i) {
    const Layer& l = p.layers[i];
    double lx = l.x, ly = l.y, lw = l.w, lh = l.h;
    if (l.type == Layer::Type::image) {
      // An image keeps its own aspect, centred in its layer's frame; the component's two
      // scales still stretch it, as they do every layer.
      double aspect = image_aspect(l.image);
      if (aspect == 0 && lw > 0 && lh > 0) {
        image(l, size_bucket(std::abs(lw * xscale * map.scale)),
              size_bucket(std::abs(lh * yscale * map.scale)));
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
    const SDL_FRect rect{static_cast<float>(a.x), static_cast<float>(a.y),
                         static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y)};
    paint_layer(l, {&c, i}, rect, static_cast<SDL_RendererFlip>(flip), draw, sizing);
  }
}

void ScreenPainter::paint_layer(const Layer& l, LayerOf which, SDL_FRect rect,
                                SDL_RendererFlip flip, bool draw, Sizing sizing) {
  if (!(rect.w > 0 && rect.h > 0) || outside(rect, area_)) return;
  if (plain_rect(l)) {
    if (!draw) return;
    const SDL_Color c = sdl_colour(l.fill);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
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
  int w = size_bucket(rect.w), h = size_bucket(rect.h);
  // A settled shape larger than a sixteenth of the design area that reaches outside it is
  // made only where it shows.
  std::optional<RasterWindow> window;
  if (settled) {
    rect = whole;
    w = exact.w;
    h = exact.h;
    const bool shape_layer = l.type == Layer::Type::round_rect || l.type == Layer::Type::ellipse;
    const float x0 = std::max(rect.x, static_cast<float>(area_.x));
    const float y0 = std::max(rect.y, static_cast<float>(area_.y));
    const float x1 = std::min(rect.x + rect.w, static_cast<float>(area_.x + area_.w));
    const float y1 = std::min(rect.y + rect.h, static_cast<float>(area_.y + area_.h));
    const bool clipped = x0 > rect.x || y0 > rect.y || x1 < rect.x + rect.w || y1 < rect.y + rect.h;
    if (shape_layer && clipped && flip == SDL_FLIP_NONE &&
        static_cast<double>(w) * h * 16 > static_cast<double>(area_.w) * area_.h) {
      window = RasterWindow{static_cast<int>(x0 - rect.x), static_cast<int>(y0 - rect.y),
                            static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
      rect = {x0, y0, x1 - x0, y1 - y0};
    }
  }
  const Texture* t = nullptr;
  switch (l.type) {
    case Layer::Type::round_rect:
    case Layer::Type::ellipse:
      t = shape(l, w, h, window ? &*window : nullptr);
      break;
    case Layer::Type::glyph:
      t = glyph(l, w, h);
      break;
    case Layer::Type::image:
      t = image(l, w, h);
      break;
  }
  if (!t || !draw) return;
  // An image keeps its aspect, so its raster may be a pixel off the exact size: copied at its
  // own size it needs no scaling.
  if (settled && std::abs(t->w - rect.w) <= 1 && std::abs(t->h - rect.h) <= 1) {
    rect.w = static_cast<float>(t->w);
    rect.h = static_cast<float>(t->h);
  }
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &rect);
  else
    SDL_RenderCopyExF(renderer_, t->texture.get(), nullptr, &rect, 0, nullptr, flip);
}

const ScreenPainter::Texture* ScreenPainter::keep(const std::string& key, SDL_Texture* texture,
                                                  int w, int h) {
  if (!texture) {
    log_.line(std::string("wordgarden: cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ++rasterised_;
  const auto bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  return &textures_.put(key, Texture{TexturePtr(texture), w, h}, bytes);
}

const ScreenPainter::Texture* ScreenPainter::keep(const std::string& key, SDL_Surface* surface) {
  SurfacePtr owned(surface);
  return keep(key, SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h);
}

const ScreenPainter::Texture* ScreenPainter::shape(const Layer& l, int w, int h,
                                                   const RasterWindow* window) {
  // A whole shape beyond the longest side is made smaller and scaled up; a window of one is no
  // larger than the design area anyway.
  const int longest = std::max(w, h);
  if (!window && longest > options_.max_shape_side) {
    const double k = static_cast<double>(options_.max_shape_side) / longest;
    w = std::max(1, static_cast<int>(std::ceil(w * k)));
    h = std::max(1, static_cast<int>(std::ceil(h * k)));
  }
  const std::string key =
      std::string(l.type == Layer::Type::ellipse ? "e|" : "r|") + std::to_string(l.fill) + '|' +
      std::to_string(l.stroke) + '|' + number(l.stroke_width) + '|' + number(l.radius) + '|' +
      number(l.w) + '|' + number(l.h) + '|' + size_key(w, h) +
      (window ? '@' + std::to_string(window->x) + ',' + std::to_string(window->y) + ',' +
                    size_key(window->w, window->h)
              : std::string());
  if (const Texture* t = textures_.find(key)) return t;
  const Raster r = window ? rasterise_shape(l, w, h, *window) : rasterise_shape(l, w, h);
  if (r.pixels.empty()) return nullptr;
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
  if (tex) SDL_UpdateTexture(tex, nullptr, r.pixels.data(), r.w * 4);
  return keep(key, tex, r.w, r.h);
}

const ScreenPainter::Texture* ScreenPainter::glyph(const Layer& l, int w, int h) {
  const std::string key = "g|" + l.text + '|' + std::to_string(l.fill) + '|' + size_key(w, h);
  if (const Texture* t = textures_.find(key)) return t;
  const int size = std::max(1, static_cast<int>(std::lround(h * 0.75)));
  if (size != font_size_ && TTF_SetFontSize(font_.get(), size) == 0) font_size_ = size;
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
  // An SVG is rasterised at each size it is drawn at; other images once, at their own size.
  const std::string key = "i|" + l.image + (svg ? '|' + size_key(w, h) : std::string());
  if (const Texture* t = textures_.find(key)) return t;
  if (failed_.count(l.image) || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* s = nullptr;
  if (const RwPtr rw = files_.open(l.image))
    s = svg ? IMG_LoadSizedSVG_RW(rw.get(), w, h) : IMG_Load_RW(rw.get(), 0);
  if (!s || s->w <= 0 || s->h <= 0) {
    log_.line("wordgarden: picture " + files_.name(l.image) + ": " +
              (s ? "empty" : IMG_GetError()) + "; it is left out");
    if (s) SDL_FreeSurface(s);
    failed_.insert(l.image);
    return nullptr;
  }
  aspects_.emplace(l.image, static_cast<double>(s->w) / s->h);
  return keep(key, s);
}

}  // namespace wg
