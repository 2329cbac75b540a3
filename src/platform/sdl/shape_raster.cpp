#include "platform/sdl/shape_raster.hpp"

#include <algorithm>
#include <cmath>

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
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// Signed distance to an ellipse of semi-axes a, b: the implicit function divided by the length
// of its gradient, exact on the outline and close within a few pixels of it.
double ellipse_distance(double x, double y, double a, double b) {
  const double k0 = std::hypot(x / a, y / b);
  const double k1 = std::hypot(x / (a * a), y / (b * b));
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

}  // namespace

Raster rasterise_shape(const Layer& layer, int w, int h) {
  Raster out;
  if (w <= 0 || h <= 0 || !(layer.w > 0) || !(layer.h > 0)) return out;
  out.w = w;
  out.h = h;

  const double unit = std::min(w / layer.w, h / layer.h);
  const double hx = w / 2.0, hy = h / 2.0;
  const double radius = std::clamp(layer.radius * unit, 0.0, std::min(hx, hy));
  const Colour fill = unpack(layer.fill);
  const Colour stroke = unpack(layer.stroke);
  const double stroke_width =
      stroke.a > 0 ? std::clamp(layer.stroke_width * unit, 0.0, std::min(hx, hy)) : 0.0;
  const bool ellipse = layer.type == Layer::Type::ellipse;
  // Pixels outside the shape keep the colour of its edge at zero alpha, so that a filtered,
  // scaled draw fades the edge out instead of darkening it.
  const Colour& edge = stroke_width > 0 ? stroke : fill;
  out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                    pack(edge.r, edge.g, edge.b, 0));

  // Both shapes are symmetric about their centre: work out one quarter and mirror it.
  const int qw = (w + 1) / 2, qh = (h + 1) / 2;
  for (int j = 0; j < qh; ++j) {
    const double y = j + 0.5 - hy;
    for (int i = 0; i < qw; ++i) {
      const double x = i + 0.5 - hx;
      const double d =
          ellipse ? ellipse_distance(x, y, hx, hy) : round_rect_distance(x, y, hx, hy, radius);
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
      const int mi = w - 1 - i, mj = h - 1 - j;
      auto put = [&](int px_x, int px_y) {
        out.pixels[static_cast<std::size_t>(px_y) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(px_x)] = px;
      };
      put(i, j);
      put(mi, j);
      put(i, mj);
      put(mi, mj);
    }
  }
  return out;
}

}  // namespace wg
