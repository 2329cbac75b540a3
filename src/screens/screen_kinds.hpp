#pragma once

#include "app/kind_context.hpp"

namespace wg {

// intro_timer, menu_button:TARGET and the picture-only kinds backdrop:NAME and picture:NAME.
void define_screen_kinds(const KindContext& ctx);

}  // namespace wg
