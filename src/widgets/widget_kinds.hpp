#pragma once

#include <string>

#include "runtime/kind_registry.hpp"

namespace wg {

// The seven wiggle buttons.
// The rate button opens store_url, which must live as long as the kinds.
void define_widget_kinds(KindRegistry& kinds, const std::string& store_url);

}  // namespace wg
