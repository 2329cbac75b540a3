#include "ads/interstitial_trigger.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void interstitial_trigger::on_create(Runtime& rt) {
  AdService& ads = rt.ads();
  if (ads.interstitial_loaded()) {
    ads.interstitial_show();
  } else {
    ads.interstitial_load();
  }
}

}  // namespace wg
