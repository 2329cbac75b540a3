#pragma once

#include "app/kind_context.hpp"

namespace wg {

// ad_control, banner_loader, banner_hider, interstitial_trigger.
void define_ad_kinds(const KindContext& ctx);

}  // namespace wg
