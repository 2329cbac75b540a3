#include "platform/sdl/standin_ads_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace wg {

namespace {

struct Rgb {
  Uint8 r, g, b;
};

constexpr Rgb ink{0x26, 0x26, 0x2b};
constexpr Rgb caution{0xf5, 0xc5, 0x18};
constexpr Rgb paper{0xff, 0xf6, 0xd5};
constexpr Rgb shade{0x1f, 0x2d, 0x3a};
constexpr Rgb white{0xfa, 0xfa, 0xf5};

// A 5 x 7 pixel font with just the letters of the two labels; each row's bits run left to
// right from bit 4.
struct Glyph {
  char c;
  std::array<Uint8, 7> rows;
};
constexpr Glyph glyphs[] = {
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'D', {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}},
    {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}},
    {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
};

// Whole pixels, edges rounded, so that neighbouring rectangles meet without seams.
SDL_FRect pixels(const DesignToPixels& map, const Box& b) {
  const Point tl = map.to_pixels({b.left, b.top});
  const Point br = map.to_pixels({b.right, b.bottom});
  const double l = std::round(tl.x), t = std::round(tl.y);
  return {static_cast<float>(l), static_cast<float>(t), static_cast<float>(std::round(br.x) - l),
          static_cast<float>(std::round(br.y) - t)};
}

void colour(SDL_Renderer* r, Rgb c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
}

void fill(SDL_Renderer* r, const SDL_FRect& f, Rgb c) {
  colour(r, c);
  const int l = static_cast<int>(std::lround(f.x)), t = static_cast<int>(std::lround(f.y));
  const SDL_Rect rect{l, t, static_cast<int>(std::lround(f.x + f.w)) - l,
                      static_cast<int>(std::lround(f.y + f.h)) - t};
  SDL_RenderFillRect(r, &rect);
}

// A frame of `width` pixels inside the rectangle.
void frame(SDL_Renderer* r, const SDL_FRect& o, float width, Rgb c) {
  fill(r, {o.x, o.y, o.w, width}, c);
  fill(r, {o.x, o.y + o.h - width, o.w, width}, c);
  fill(r, {o.x, o.y, width, o.h}, c);
  fill(r, {o.x + o.w - width, o.y, width, o.h}, c);
}

// Text in the pixel font, `height` pixels tall, centred on (cx, cy).
void text(SDL_Renderer* r, std::string_view s, float cx, float cy, float height, Rgb c) {
  const float cell = height / 7;
  const float w = cell * (6 * static_cast<float>(s.size()) - 1);
  float x = cx - w / 2;
  const float y = cy - height / 2;
  for (char ch : s) {
    for (const Glyph& g : glyphs) {
      if (g.c != ch) continue;
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (!(g.rows[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
          fill(r,
               {x + cell * static_cast<float>(col), y + cell * static_cast<float>(row), cell, cell},
               c);
        }
      }
    }
    x += cell * 6;
  }
}

// Caution stripes across the rectangle, leaning right, each `band` pixels wide.
void stripes(SDL_Renderer* r, const SDL_FRect& area, float band) {
  fill(r, area, caution);
  SDL_Rect clip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
  SDL_Rect old{};
  const bool had_clip = SDL_RenderIsClipEnabled(r);
  if (had_clip) SDL_RenderGetClipRect(r, &old);
  SDL_RenderSetClipRect(r, &clip);
  std::vector<SDL_Vertex> v;
  const SDL_Color c{ink.r, ink.g, ink.b, 255};
  for (float x = area.x - area.h; x < area.x + area.w; x += 2 * band) {
    const SDL_FPoint a{x, area.y + area.h}, b{x + band, area.y + area.h},
        cc{x + band + area.h, area.y}, d{x + area.h, area.y};
    for (SDL_FPoint p : {a, b, cc, a, cc, d}) v.push_back({p, c, {0, 0}});
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  SDL_RenderSetClipRect(r, had_clip ? &old : nullptr);
}

void disc(SDL_Renderer* r, float cx, float cy, float radius, Rgb rgb) {
  const SDL_Color c{rgb.r, rgb.g, rgb.b, 255};
  constexpr int n = 48;
  std::vector<SDL_Vertex> v;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
    v.push_back({{cx, cy}, c, {0, 0}});
    v.push_back({{cx + radius * static_cast<float>(std::cos(a0)),
                  cy + radius * static_cast<float>(std::sin(a0))},
                 c,
                 {0, 0}});
    v.push_back({{cx + radius * static_cast<float>(std::cos(a1)),
                  cy + radius * static_cast<float>(std::sin(a1))},
                 c,
                 {0, 0}});
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// A bar of the given thickness from (x0, y0) to (x1, y1).
void bar(SDL_Renderer* r, float x0, float y0, float x1, float y1, float thickness, Rgb rgb) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::hypot(dx, dy);
  const float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
  const SDL_Color c{rgb.r, rgb.g, rgb.b, 255};
  const SDL_Vertex v[6] = {{{x0 + nx, y0 + ny}, c, {0, 0}}, {{x1 + nx, y1 + ny}, c, {0, 0}},
                           {{x1 - nx, y1 - ny}, c, {0, 0}}, {{x0 + nx, y0 + ny}, c, {0, 0}},
                           {{x1 - nx, y1 - ny}, c, {0, 0}}, {{x0 - nx, y0 - ny}, c, {0, 0}}};
  SDL_RenderGeometry(r, nullptr, v, 6, nullptr, 0);
}

}  // namespace

void StandinAdsView::draw(SDL_Renderer* renderer, const DesignToPixels& map) {
  drawn_ = ads_.version();
  if (ads_.banner_visible()) draw_banner(renderer, map);
  if (ads_.interstitial_showing()) draw_interstitial(renderer, map);
}

void StandinAdsView::draw_banner(SDL_Renderer* r, const DesignToPixels& map) const {
  const SDL_FRect b = pixels(map, input_.layout().banner(ads_.banner_at_bottom()));
  fill(r, b, paper);
  const float cap = b.h;
  stripes(r, {b.x, b.y, cap, b.h}, b.h / 5);
  stripes(r, {b.x + b.w - cap, b.y, cap, b.h}, b.h / 5);
  frame(r, b, std::max(2.0f, b.h / 25), ink);
  text(r, "TEST AD", b.x + b.w / 2, b.y + b.h / 2, b.h * 0.42f, ink);
}

void StandinAdsView::draw_interstitial(SDL_Renderer* r, const DesignToPixels& map) const {
  const StandinAdsLayout& l = input_.layout();
  const SDL_FRect all = pixels(map, l.interstitial());
  fill(r, all, shade);
  const SDL_FRect panel =
      pixels(map, {l.width * 0.2, l.height * 0.2, l.width * 0.8, l.height * 0.8});
  fill(r, panel, white);
  const float band = panel.h * 0.14f;
  stripes(r, {panel.x, panel.y, panel.w, band}, band / 2);
  stripes(r, {panel.x, panel.y + panel.h - band, panel.w, band}, band / 2);
  text(r, "TEST AD", panel.x + panel.w / 2, panel.y + panel.h * 0.42f, panel.h * 0.2f, ink);
  text(r, "INTERSTITIAL", panel.x + panel.w / 2, panel.y + panel.h * 0.66f, panel.h * 0.08f, ink);
  const SDL_FRect close = pixels(map, l.close_button());
  const float cx = close.x + close.w / 2, cy = close.y + close.h / 2, rad = close.w / 2;
  disc(r, cx, cy, rad, white);
  const float arm = rad * 0.45f, thick = rad * 0.22f;
  bar(r, cx - arm, cy - arm, cx + arm, cy + arm, thick, ink);
  bar(r, cx - arm, cy + arm, cx + arm, cy - arm, thick, ink);
}

}  // namespace wg
