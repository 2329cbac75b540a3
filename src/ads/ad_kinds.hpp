#pragma once

#include "content/settings.hpp"
#include "runtime/kind_registry.hpp"

namespace wg {

// ad_control, banner_loader, banner_hider, interstitial_trigger.
void define_ad_kinds(KindRegistry& kinds, const Settings& settings);

}  // namespace wg
