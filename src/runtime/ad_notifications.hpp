// The "type" values of the advertising service's notification maps, one per role. The desktop
// stand-in sends exactly these, and a bridge to a real service maps its callbacks onto them.
#pragma once

#include <string_view>

namespace wg::ad_notice {

inline constexpr std::string_view initialised = "initialised";
inline constexpr std::string_view banner_loaded = "banner_loaded";
inline constexpr std::string_view banner_load_failed = "banner_load_failed";
inline constexpr std::string_view interstitial_loaded = "interstitial_loaded";
inline constexpr std::string_view interstitial_load_failed = "interstitial_load_failed";
inline constexpr std::string_view interstitial_shown = "interstitial_shown";  // fully shown
inline constexpr std::string_view interstitial_show_failed = "interstitial_show_failed";
inline constexpr std::string_view interstitial_dismissed = "interstitial_dismissed";

}  // namespace wg::ad_notice
