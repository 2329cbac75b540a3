// The desktop stand-in adverts as the SDL front end shows them above the screen: a test banner
// strip while a banner is up, and a full-screen test interstitial with a close button while
// one is shown, both plainly marked as test adverts. It takes the pointer as StandinAdsInput
// says; the stand-in's notifications go through the platform's AdService, not through here.
#pragma once

#include <cstdint>

#include "platform/sdl/overlay.hpp"
#include "platform/standin/standin_ads.hpp"
#include "platform/standin/standin_ads_input.hpp"

namespace wg {

class StandinAdsView : public Overlay {
 public:
  // `width` x `height`: the design space the front end maps to the window.
  StandinAdsView(StandinAds& ads, double width, double height)
      : ads_(ads), input_(StandinAdsLayout{width, height}) {}

  void draw(SDL_Renderer* renderer, const DesignToPixels& map) override;
  bool pointer(Point at, bool pressed, bool released) override {
    return input_.pointer(ads_, at, pressed, released);
  }
  bool changed() const override { return ads_.version() != drawn_; }
  // It draws the service's state alone, with nothing animated.
  bool at_rest() const override { return !changed(); }

 private:
  void draw_banner(SDL_Renderer* r, const DesignToPixels& map) const;
  void draw_interstitial(SDL_Renderer* r, const DesignToPixels& map) const;

  StandinAds& ads_;
  StandinAdsInput input_;
  std::uint64_t drawn_ = 0;
};

}  // namespace wg
