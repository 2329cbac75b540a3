#include "platform/web/page_box.hpp"

namespace wg {

std::optional<CssBox> page_box(const Runtime& rt, std::string_view kind, const DesignToPixels& map,
                               double pixels_per_css) {
  for (const auto& c : rt.components()) {
    if (!c->alive() || !c->kind().matches(kind)) continue;
    const Box b = c->box();
    const Point top_left = map.to_pixels({b.left, b.top});
    const Point bottom_right = map.to_pixels({b.right, b.bottom});
    const double k = pixels_per_css > 0 ? pixels_per_css : 1.0;
    return CssBox{top_left.x / k, top_left.y / k, (bottom_right.x - top_left.x) / k,
                  (bottom_right.y - top_left.y) / k};
  }
  return std::nullopt;
}

}  // namespace wg
