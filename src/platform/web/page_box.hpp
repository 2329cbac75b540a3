// Where a component lies on the page, for the page's test hook: the box of the first live
// component of a kind on the open screen, in CSS pixels from the canvas's top left corner.
#pragma once

#include <optional>
#include <string_view>

#include "platform/sdl/letterbox.hpp"
#include "runtime/runtime.hpp"

namespace wg {

struct CssBox {
  double x = 0, y = 0, w = 0, h = 0;
};

// The first live component in component order whose kind matches `kind` by the scenario
// runner's rule (the name, the name with parameters, or a kind it extends), its design-space
// box mapped through the front end's letterbox `map` (design units to drawable pixels) and
// divided by the drawable's pixels per CSS pixel. Nothing when no component matches.
std::optional<CssBox> page_box(const Runtime& rt, std::string_view kind, const DesignToPixels& map,
                               double pixels_per_css);

}  // namespace wg
