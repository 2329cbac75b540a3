#pragma once

#include "app/kind_context.hpp"

namespace wg {

// The seven wiggle buttons.
void define_widget_kinds(const KindContext& ctx);

}  // namespace wg
