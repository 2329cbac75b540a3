#include "platform/standin/standin_ads_input.hpp"

namespace wg {

bool StandinAdsInput::pointer(StandinAds& ads, Point at, bool pressed, bool released) {
  if (ads.interstitial_showing()) {
    if (pressed) {
      held_ = true;
      close_pressed_ = layout_.close_button().contains(at);
    } else if (released) {
      const bool close = close_pressed_ && layout_.close_button().contains(at);
      held_ = close_pressed_ = false;
      if (close) ads.close_interstitial();
    }
    return true;
  }
  close_pressed_ = false;
  if (pressed) {
    held_ = ads.banner_visible() && layout_.banner(ads.banner_at_bottom()).contains(at);
    return held_;
  }
  if (!held_) return false;
  if (released) held_ = false;
  return true;
}

}  // namespace wg
