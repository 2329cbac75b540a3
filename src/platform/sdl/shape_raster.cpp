#include "platform/sdl/shape_raster.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace wg {

namespace {

struct Colour {
  double r, g, b, a;  // 0..1
};

Colour unpack(std::uint32_t rgba) {
  return {((rgba >> 24) & 0xff) / 255.0, ((rgba >> 16) & 0xff) / 255.0,
          ((rgba >> 8) & 0xff) / 255.0, (rgba & 0xff) / 255.0};
}

// Signed distance in pixels from a point (relative to the shape's centre) to the outline of a
// box of half-size hx, hy with corner radius r; negative inside.
double round_rect_distance(double x, double y, double hx, double hy, double r) {
  const double qx = std::abs(x) - (hx - r);
  const double qy = std::abs(y) - (hy - r);
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  // Plain square roots: std::hypot guards against overflow that pixel distances never reach,
  // at several times the cost.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// Signed distance to an ellipse of semi-axes a, b: the implicit function divided by the length
// of its gradient, exact on the outline and close within a few pixels of it.
double ellipse_distance(double x, double y, double a, double b) {
  const double u = x / a, v = y / b, u1 = u / a, v1 = v / b;
  const double k0 = std::sqrt(u * u + v * v);
  const double k1 = std::sqrt(u1 * u1 + v1 * v1);
  if (k1 == 0) return -std::min(a, b);
  return k0 * (k0 - 1) / k1;
}

double coverage(double distance) {
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

std::uint32_t pack(double r, double g, double b, double a) {
  auto byte = [](double v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// A shape's corner radius and stroke width in the pixels of its w x h raster.
struct Metrics {
  double radius, stroke_width;
};

Metrics metrics_of(const Layer& layer, int w, int h) {
  const double unit = std::min(w / layer.w, h / layer.h);
  const double hx = w / 2.0, hy = h / 2.0;
  const double radius = std::clamp(layer.radius * unit, 0.0, std::min(hx, hy));
  const double stroke_width = (layer.stroke & 0xff) > 0
                                  ? std::clamp(layer.stroke_width * unit, 0.0, std::min(hx, hy))
                                  : 0.0;
  return {radius, stroke_width};
}

// The axis of `full` pixels, its straight run collapsed to `middle` when it is longer.
RunAxis run_axis(int full, double edge_px, int middle) {
  const int edge = static_cast<int>(std::ceil(edge_px - 0.5));
  if (full - 2 * edge <= middle) return {full, 0, full};
  return {full, edge, middle};
}

}  // namespace

Raster rasterise_shape(const Layer& layer, int w, int h) {
  return rasterise_shape(layer, w, h, RasterWindow{0, 0, w, h});
}

RasterWindow shape_window(const Layer& layer, int w, int h, RasterWindow window) {
  const int x0 = std::max(window.x, 0), y0 = std::max(window.y, 0);
  const int x1 = std::min(window.x + window.w, w), y1 = std::min(window.y + window.h, h);
  if (x1 <= x0 || y1 <= y0 || !(layer.w > 0) || !(layer.h > 0)) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Raster rasterise_shape(const Layer& layer, int w, int h, RasterWindow window) {
  Raster out;
  const RasterWindow part = shape_window(layer, w, h, window);
  if (part.w <= 0) return out;
  out.w = part.w;
  out.h = part.h;
  out.pixels.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
  rasterise_shape_into(layer, w, h, part, out.pixels.data(), static_cast<std::size_t>(out.w));
  return out;
}

void rasterise_shape_into(const Layer& layer, int w, int h, RasterWindow part,
                          std::uint32_t* pixels, std::size_t pitch) {
  const int x0 = part.x, y0 = part.y, x1 = part.x + part.w, y1 = part.y + part.h;

  const double hx = w / 2.0, hy = h / 2.0;
  const auto [radius, stroke_width] = metrics_of(layer, w, h);
  const Colour fill = unpack(layer.fill);
  const Colour stroke = unpack(layer.stroke);
  const bool ellipse = layer.type == Layer::Type::ellipse;
  // Pixels outside the shape keep the colour of its edge at zero alpha, so that a filtered,
  // scaled draw fades the edge out instead of darkening it.
  const Colour& edge = stroke_width > 0 ? stroke : fill;
  const std::uint32_t clear = pack(edge.r, edge.g, edge.b, 0);
  // Well inside the stroke every pixel is the fill alone. (The ellipse's distance is an
  // estimate that rises again near the middle; with a stroke thicker than half the shape's
  // smaller half-axis, or in a raster a pixel thin, the solid part of a row would not be one
  // run, so such a shape is worked out pixel by pixel.)
  const double solid = !ellipse || (stroke_width <= std::min(hx, hy) / 2 && std::min(hx, hy) >= 1)
                           ? -0.5 - stroke_width
                           : -std::numeric_limits<double>::infinity();
  const std::uint32_t fill_px = pack(fill.r, fill.g, fill.b, fill.a);

  // Row by row: both shapes are symmetric about the middle and convex, so from the edge of
  // the raster a row is transparent up to the outline, then anti-aliased (and stroked), then
  // solid fill to the middle. Only the first two are worked out pixel by pixel, in the left
  // half, and mirrored to the right. Of a window, only its own columns are worked out: those
  // in the left half and the mirrors of those in the right, each run from its own start until
  // the solid part, so the work follows the pixels written, not the shape's size.
  const int half = (w + 1) / 2;
  struct Span {
    int from, to;
  };
  const Span spans[] = {{x0, std::min(x1, half)}, {w - x1, w - std::max(x0, half)}};
  for (int j = y0; j < y1; ++j) {
    std::uint32_t* row = pixels + static_cast<std::size_t>(j - y0) * pitch;
    std::fill(row, row + part.w, clear);
    auto put = [&](int i, std::uint32_t px) {
      if (i >= x0 && i < x1) row[i - x0] = px;
    };
    const double y = j + 0.5 - hy;
    int solid_from = half;
    for (const Span& span : spans) {
      for (int i = std::max(span.from, 0); i < std::min(span.to, half); ++i) {
        const double x = i + 0.5 - hx;
        const double d =
            ellipse ? ellipse_distance(x, y, hx, hy) : round_rect_distance(x, y, hx, hy, radius);
        if (d <= solid) {
          solid_from = std::min(solid_from, i);
          break;
        }
        const double outer = coverage(d);
        if (outer <= 0) continue;
        // The fill covers what lies inside the stroke; the stroke the ring between.
        const double inner = stroke_width > 0 ? coverage(d + stroke_width) : outer;
        const double fa = fill.a * inner, sa = stroke.a * (outer - inner);
        const double a = fa + sa;
        if (a <= 0) continue;
        const std::uint32_t px =
            pack((fill.r * fa + stroke.r * sa) / a, (fill.g * fa + stroke.g * sa) / a,
                 (fill.b * fa + stroke.b * sa) / a, a);
        put(i, px);
        put(w - 1 - i, px);
      }
    }
    if (fill.a > 0) {
      for (int k = std::max(solid_from, x0); k < std::min(w - solid_from, x1); ++k)
        row[k - x0] = fill_px;
    }
  }
}

std::optional<Collapse> collapse_of(const Layer& layer, int w, int h, int middle) {
  if (layer.type != Layer::Type::round_rect || middle <= 0 || w <= 0 || h <= 0 || !(layer.w > 0) ||
      !(layer.h > 0))
    return std::nullopt;
  // A column whose centre lies at |x| <= hx - r from the middle is past the corners' arcs, so
  // its distance to the outline does not depend on x, except in the rows between the arcs,
  // where it is the distance to the left or right side: once that is deeper than the stroke
  // plus half a pixel, the pixel is the solid fill whichever column it is in. A pixel more
  // keeps rounding far from the comparisons. The same holds for rows.
  const auto [radius, stroke_width] = metrics_of(layer, w, h);
  const double edge = std::max(radius, stroke_width + 0.5) + 1;
  const Collapse c{run_axis(w, edge, middle), run_axis(h, edge, middle)};
  // Drawn from up to nine pieces, or more: worth it only where it saves half the pixels.
  if (2.0 * c.x.kept() * c.y.kept() > static_cast<double>(w) * h) return std::nullopt;
  return c;
}

Raster rasterise_collapsed(const Layer& layer, const Collapse& c) {
  Raster out;
  out.w = c.x.kept();
  out.h = c.y.kept();
  out.pixels.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
  rasterise_collapsed_into(layer, c, out.pixels.data(), static_cast<std::size_t>(out.w));
  return out;
}

void rasterise_collapsed_into(const Layer& layer, const Collapse& c, std::uint32_t* pixels,
                              std::size_t pitch) {
  // The kept columns are two windows of the full raster: from its left edge up to the middle
  // kept, and its right edge; the same for rows. Four windows in all, each as it is there.
  struct Piece {
    int from, at, length;  // of the full raster, of the collapsed one
  };
  const auto pieces = [](const RunAxis& a) {
    return std::array<Piece, 2>{Piece{0, 0, a.edge + a.middle},
                                Piece{a.full - a.edge, a.edge + a.middle, a.edge}};
  };
  for (const Piece& py : pieces(c.y)) {
    for (const Piece& px : pieces(c.x)) {
      if (px.length <= 0 || py.length <= 0) continue;
      rasterise_shape_into(layer, c.x.full, c.y.full, {px.from, py.from, px.length, py.length},
                           pixels + static_cast<std::size_t>(py.at) * pitch + px.at, pitch);
    }
  }
}

}  // namespace wg
