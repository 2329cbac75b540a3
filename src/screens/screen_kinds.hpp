#pragma once

#include "content/catalogue.hpp"
#include "runtime/kind_registry.hpp"
#include "runtime/screen.hpp"

namespace wg {

// intro_timer, menu_button:TARGET and the picture-only kinds backdrop:NAME and picture:NAME.
// The screen list is filled in after the kinds are defined; the factories read it only when a
// screen opens.
void define_screen_kinds(KindRegistry& kinds, const ScreenList& screens,
                         const Catalogue& catalogue);

}  // namespace wg
