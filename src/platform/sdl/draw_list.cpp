#include "platform/sdl/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace wg {

namespace {

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool meet(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect cut(const SDL_Rect& a, const SDL_Rect& area) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &area, &out)) return {0, 0, 0, 0};
  return out;
}

// The rectangle grown outwards to the lines of a grid of `side` pixels, then cut to `area`.
SDL_Rect on_grid(const SDL_Rect& r, int side, const SDL_Rect& area) {
  const auto down = [side](int v) { return (v >= 0 ? v : v - side + 1) / side * side; };
  const int x0 = down(r.x), y0 = down(r.y);
  const int x1 = down(r.x + r.w + side - 1), y1 = down(r.y + r.h + side - 1);
  return cut({x0, y0, x1 - x0, y1 - y0}, area);
}

// Joins rectangles that overlap until none do; beyond a few, one rectangle around them all.
void merge(std::vector<SDL_Rect>& rects) {
  constexpr std::size_t most = 16;
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t i = 0; i < rects.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!meet(rects[i], rects[j])) continue;
        rects[i] = joined(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        again = true;
        break;
      }
    }
  }
  if (rects.size() > most) {
    SDL_Rect all = rects.front();
    for (const SDL_Rect& r : rects) all = joined(all, r);
    rects.assign(1, all);
  }
}

// Cuts the rectangles to `area` and grows them until each scaled op of `now` is drawn whole
// or not at all: each rectangle that cuts one grows to hold it; one drawn in a grid, to its
// grid's lines.
void grow_to_whole_copies(std::vector<SDL_Rect>& rects, const std::vector<DrawOp>& now,
                          const SDL_Rect& area) {
  for (SDL_Rect& r : rects) r = cut(r, area);
  std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
  bool grown = true;
  while (grown && !rects.empty()) {
    merge(rects);
    grown = false;
    for (const DrawOp& op : now) {
      if (op.exact_when_clipped()) continue;
      const SDL_Rect seen = cut(op.reach(), area);
      if (seen.w <= 0 || seen.h <= 0) continue;
      for (SDL_Rect& r : rects) {
        if (op.grid > 0) {
          const SDL_Rect aligned = on_grid(r, op.grid, area);
          if (meet(r, seen) && !same_rect(r, aligned)) {
            r = aligned;
            grown = true;
          }
        } else if (meet(r, seen) && !holds(r, seen)) {
          r = joined(r, seen);
          grown = true;
        }
      }
    }
  }
}

}  // namespace

bool DrawOp::looks_same(const DrawOp& o) const {
  return raster == o.raster && colour == o.colour && part == o.part &&
         (!part || same_rect(src, o.src)) && dst.x == o.dst.x && dst.y == o.dst.y &&
         dst.w == o.dst.w && dst.h == o.dst.h && flip == o.flip && grid == o.grid &&
         runs == o.runs && (texture == nullptr) == (o.texture == nullptr);
}

SDL_Rect DrawOp::reach() const {
  // SDL takes the rectangle's corner and size to whole pixels on its own; a pixel of margin
  // round the float rectangle holds what it makes of them.
  const double x0 = std::floor(dst.x) - 1, y0 = std::floor(dst.y) - 1;
  const double x1 = std::ceil(static_cast<double>(dst.x) + dst.w) + 1;
  const double y1 = std::ceil(static_cast<double>(dst.y) + dst.h) + 1;
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
          static_cast<int>(y1 - y0)};
}

bool DrawOp::exact_when_clipped() const {
  if (!texture) return true;
  if (runs.any()) return grid == 0;
  if (flip != SDL_FLIP_NONE) return false;
  const int w = part ? src.w : raster_w, h = part ? src.h : raster_h;
  return w == static_cast<int>(dst.w) && h == static_cast<int>(dst.h);
}

std::optional<std::vector<SDL_Rect>> changed_rects(const std::vector<DrawOp>& before,
                                                   const std::vector<DrawOp>& now,
                                                   const SDL_Rect& area) {
  std::unordered_map<LayerKey, std::size_t, LayerKeyHash> where;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!where.emplace(before[i].which, i).second) return std::nullopt;
  }
  std::vector<SDL_Rect> rects;
  std::vector<bool> matched(before.size(), false);
  std::size_t last = 0;
  bool any = false;
  for (const DrawOp& op : now) {
    const auto it = where.find(op.which);
    if (it == where.end()) {
      rects.push_back(op.reach());
      continue;
    }
    // The ops both frames draw must come in the same order; one drawn twice cannot be matched.
    if ((any && it->second <= last) || matched[it->second]) return std::nullopt;
    any = true;
    last = it->second;
    matched[it->second] = true;
    const DrawOp& old = before[it->second];
    if (!op.looks_same(old)) {
      rects.push_back(old.reach());
      rects.push_back(op.reach());
    }
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!matched[i]) rects.push_back(before[i].reach());
  }
  grow_to_whole_copies(rects, now, area);
  return rects;
}

std::vector<SDL_Rect> changed_rects_by_look(const std::vector<DrawOp>& before,
                                            const std::vector<DrawOp>& now, const SDL_Rect& area) {
  const auto same = [&](std::size_t i, std::size_t j) { return before[i].looks_same(now[j]); };
  // The ops alike at both ends are matched outright; between them, the longest run of ops in
  // order that look alike in both (a table of its lengths), unless that table would be large.
  std::size_t head = 0;
  while (head < before.size() && head < now.size() && same(head, head)) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         same(before.size() - 1 - tail, now.size() - 1 - tail))
    ++tail;
  const std::size_t n = before.size() - head - tail, m = now.size() - head - tail;
  std::vector<bool> kept_before(n, false), kept_now(m, false);
  constexpr std::size_t most_cells = std::size_t{1} << 15;  // 64 KiB, from the heap
  if (n > 0 && m > 0 && (n + 1) * (m + 1) <= most_cells) {
    // run[i][j]: the longest such run in the middle's ops from i on before and from j on now.
    std::vector<std::uint16_t> run((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
      return run[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        at(i, j) = same(head + i, head + j) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                            : std::max(at(i + 1, j), at(i, j + 1));
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (same(head + i, head + j)) {
        kept_before[i++] = true;
        kept_now[j++] = true;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  std::vector<SDL_Rect> rects;
  for (std::size_t i = 0; i < n; ++i)
    if (!kept_before[i]) rects.push_back(before[head + i].reach());
  for (std::size_t j = 0; j < m; ++j)
    if (!kept_now[j]) rects.push_back(now[head + j].reach());
  grow_to_whole_copies(rects, now, area);
  return rects;
}

namespace {

// Whether the op's copy into `part` of the drawable takes its texels from transparent parts
// of its raster alone: the texels under `part`, with a margin of two texels and two
// drawable pixels beyond, for the filter's neighbours and SDL's rounding of the rectangle.
bool only_clear_texels(const DrawOp& op, const SDL_Rect& part) {
  // A raster without its runs is not where its texels land as a whole.
  if (!op.clear || !op.clear->known() || op.runs.any() || !(op.dst.w > 0 && op.dst.h > 0))
    return false;
  const SDL_Rect src = op.part ? op.src : SDL_Rect{0, 0, op.raster_w, op.raster_h};
  const double kx = src.w / static_cast<double>(op.dst.w),
               ky = src.h / static_cast<double>(op.dst.h);
  double u0 = (part.x - op.dst.x) * kx, u1 = (part.x + part.w - op.dst.x) * kx;
  double v0 = (part.y - op.dst.y) * ky, v1 = (part.y + part.h - op.dst.y) * ky;
  if (op.flip & SDL_FLIP_HORIZONTAL) std::tie(u0, u1) = std::pair(src.w - u1, src.w - u0);
  if (op.flip & SDL_FLIP_VERTICAL) std::tie(v0, v1) = std::pair(src.h - v1, src.h - v0);
  const double mx = 2 + 2 * std::ceil(kx), my = 2 + 2 * std::ceil(ky);
  const auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
  return op.clear->clear(whole(std::floor(src.x + u0 - mx)), whole(std::floor(src.y + v0 - my)),
                         whole(std::ceil(src.x + u1 + mx)), whole(std::ceil(src.y + v1 + my)));
}

// The raster's pieces along one axis: where each starts in it and in the drawn rectangle, and
// how long it is.
struct Piece {
  int from, at, length;
};

template <typename Each>
void along(int full, int edge, int middle, Each&& each) {
  if (edge > 0) each(Piece{0, 0, edge});
  for (int at = edge; at < full - edge; at += middle)
    each(Piece{edge, at, std::min(middle, full - edge - at)});
  if (edge > 0) each(Piece{edge + middle, full - edge, edge});
}

// Copies a raster without its straight runs piece by piece, each unscaled, leaving out those
// outside the clip.
void copy_runs(SDL_Renderer* renderer, const DrawOp& op, const SDL_Rect& clip) {
  const int x0 = static_cast<int>(op.dst.x), y0 = static_cast<int>(op.dst.y);
  const int w = static_cast<int>(op.dst.w), h = static_cast<int>(op.dst.h);
  const RunCopy& r = op.runs;
  along(h, r.edge_y, r.middle_y, [&](const Piece& py) {
    if (y0 + py.at >= clip.y + clip.h || y0 + py.at + py.length <= clip.y) return;
    along(w, r.edge_x, r.middle_x, [&](const Piece& px) {
      const SDL_Rect to{x0 + px.at, y0 + py.at, px.length, py.length};
      if (!meet(to, clip)) return;
      const SDL_Rect src{px.from, py.from, px.length, py.length};
      const SDL_FRect dst{static_cast<float>(to.x), static_cast<float>(to.y),
                          static_cast<float>(to.w), static_cast<float>(to.h)};
      SDL_RenderCopyF(renderer, op.texture, &src, &dst);
    });
  });
}

// A piece along one axis of a scaled copy: `count` of the raster's pixels from `from`, over
// `length` of the drawable's from `at`.
struct ScaledPiece {
  int from, count, at, length;
};

// A raster of `full` pixels without its runs, over [at, at + length): the edges as long as the
// full raster's would be there, the middle between them. Together the pieces cover the span
// once, without gaps.
template <typename Each>
void along_scaled(int at, int length, int full, int edge, int middle, Each&& each) {
  if (length <= 0 || full <= 0) return;
  const int e =
      edge > 0 && length >= 2
          ? std::clamp(static_cast<int>(std::lround(static_cast<double>(edge) * length / full)), 1,
                       length / 2)
          : 0;
  if (e > 0) each(ScaledPiece{0, edge, at, e});
  if (length - 2 * e > 0) each(ScaledPiece{edge, middle, at + e, length - 2 * e});
  if (e > 0) each(ScaledPiece{edge + middle, edge, at + length - e, e});
}

// The part of a piece that lands on [lo, hi): where in the drawable, and the raster's pixels
// for it rounded to whole ones as SDL rounds a clipped copy, but never none, so that a sliver
// of a piece is drawn too. False when the piece does not reach there.
bool piece_within(const ScaledPiece& p, int lo, int hi, int& from, int& count, int& at,
                  int& length) {
  at = std::max(p.at, lo);
  length = std::min(p.at + p.length, hi) - at;
  if (length <= 0) return false;
  const double k = static_cast<double>(p.count) / p.length;
  const int s0 = p.from + static_cast<int>(std::lround((at - p.at) * k));
  const int s1 = p.from + static_cast<int>(std::lround((at + length - p.at) * k));
  from = std::clamp(s0, p.from, p.from + p.count - 1);
  count = std::clamp(s1, from + 1, p.from + p.count) - from;
  return true;
}

// Copies a raster without its straight runs scaled to its rectangle, piece by piece, each cut
// to `part` without SDL's own clipping, which may leave out a sliver of a scaled piece.
void copy_scaled_runs(SDL_Renderer* renderer, const DrawOp& op, const SDL_Rect& part) {
  const int x0 = static_cast<int>(std::lround(op.dst.x)),
            y0 = static_cast<int>(std::lround(op.dst.y));
  const int x1 = static_cast<int>(std::lround(op.dst.x + op.dst.w)),
            y1 = static_cast<int>(std::lround(op.dst.y + op.dst.h));
  const RunCopy& r = op.runs;
  along_scaled(y0, y1 - y0, r.full_y, r.edge_y, r.middle_y, [&](const ScaledPiece& py) {
    SDL_Rect src{}, to{};
    if (!piece_within(py, part.y, part.y + part.h, src.y, src.h, to.y, to.h)) return;
    along_scaled(x0, x1 - x0, r.full_x, r.edge_x, r.middle_x, [&](const ScaledPiece& px) {
      if (!piece_within(px, part.x, part.x + part.w, src.x, src.w, to.x, to.w)) return;
      SDL_RenderCopy(renderer, op.texture, &src, &to);
    });
  });
}

void copy(SDL_Renderer* renderer, const DrawOp& op) {
  if (op.flip == SDL_FLIP_NONE && !op.part)
    SDL_RenderCopyF(renderer, op.texture, nullptr, &op.dst);
  else
    SDL_RenderCopyExF(renderer, op.texture, op.part ? &op.src : nullptr, &op.dst, 0, nullptr,
                      op.flip);
}

}  // namespace

void render(SDL_Renderer* renderer, const std::vector<DrawOp>& ops, const SDL_Rect& clip) {
  SDL_RenderSetClipRect(renderer, &clip);
  for (const DrawOp& op : ops) {
    const SDL_Rect reach = op.reach();
    if (!meet(reach, clip)) continue;
    if (!op.texture) {
      const Uint8 a = op.colour & 0xff;
      SDL_SetRenderDrawBlendMode(renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(op.colour >> 24),
                             static_cast<Uint8>(op.colour >> 16),
                             static_cast<Uint8>(op.colour >> 8), a);
      SDL_RenderFillRectF(renderer, &op.dst);
    } else if (op.grid > 0) {
      // Square by square, each clipped to its square within the clip.
      SDL_Rect seen{};
      SDL_IntersectRect(&reach, &clip, &seen);
      const int g = op.grid;
      const auto down = [g](int v) { return (v >= 0 ? v : v - g + 1) / g * g; };
      for (int y = down(seen.y); y < seen.y + seen.h; y += g) {
        for (int x = down(seen.x); x < seen.x + seen.w; x += g) {
          const SDL_Rect square{x, y, g, g};
          SDL_Rect part{};
          if (!SDL_IntersectRect(&square, &clip, &part) || only_clear_texels(op, part)) continue;
          SDL_RenderSetClipRect(renderer, &part);
          if (op.runs.any())
            copy_scaled_runs(renderer, op, part);
          else
            copy(renderer, op);
        }
      }
      SDL_RenderSetClipRect(renderer, &clip);
    } else if (op.runs.any()) {
      copy_runs(renderer, op, clip);
    } else {
      copy(renderer, op);
    }
  }
}

}  // namespace wg
