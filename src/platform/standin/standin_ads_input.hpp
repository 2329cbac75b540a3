// Which pointer events the stand-in adverts take before the screen below sees them. While an
// interstitial is shown it takes every event, and a press and release on its close button
// close it. A press on the banner is taken with its moves and its release, so that a tap on
// the advert never reaches the menu; like a test advert in a children's app, it opens nothing.
#pragma once

#include "platform/standin/standin_ads.hpp"
#include "platform/standin/standin_ads_layout.hpp"

namespace wg {

class StandinAdsInput {
 public:
  explicit StandinAdsInput(StandinAdsLayout layout) : layout_(layout) {}

  // One pointer event: a press, a release, or a move when both are false. True when taken.
  bool pointer(StandinAds& ads, Point at, bool pressed, bool released);

  const StandinAdsLayout& layout() const { return layout_; }

 private:
  StandinAdsLayout layout_;
  bool held_ = false;  // the stand-in took the press; it takes what follows until release
  bool close_pressed_ = false;
};

}  // namespace wg
