#include "ads/interstitial_pacing.hpp"

#include "runtime/ad_notifications.hpp"

namespace wg {

InterstitialPacing::InterstitialPacing(AdService& service, const MonotonicClock& clock)
    : service_(service), clock_(clock), started_(clock.now()) {}

bool InterstitialPacing::holding_back() const {
  const std::chrono::milliseconds now = clock_.now();
  if (now - started_ < quiet) return true;
  return last_shown_ && now - *last_shown_ < quiet;
}

bool InterstitialPacing::interstitial_loaded() {
  // Asked of the service in any case, so that it sees every call.
  const bool loaded = service_.interstitial_loaded();
  return loaded && !holding_back();
}

void InterstitialPacing::interstitial_show() {
  if (holding_back()) {
    refused_.push_back({{"type", ad_notice::interstitial_show_failed},
                        {"reason", "held back: too soon after start-up or the last interstitial"}});
    return;
  }
  awaiting_ = true;
  before_ = last_shown_;
  last_shown_ = clock_.now();
  service_.interstitial_show();
}

std::vector<nlohmann::json> InterstitialPacing::take_notifications() {
  std::vector<nlohmann::json> maps = service_.take_notifications();
  for (const nlohmann::json& map : maps) {
    if (!awaiting_ || !map.is_object()) continue;
    const auto type = map.find("type");
    if (type == map.end() || !type->is_string()) continue;
    const std::string& t = type->get_ref<const std::string&>();
    if (t == ad_notice::interstitial_shown) {
      awaiting_ = false;
    } else if (t == ad_notice::interstitial_show_failed) {
      last_shown_ = before_;
      awaiting_ = false;
    }
  }
  for (nlohmann::json& map : refused_) maps.push_back(std::move(map));
  refused_.clear();
  return maps;
}

}  // namespace wg
