#include "platform/web/web_ads.hpp"

#include <iterator>

#include "runtime/ad_notifications.hpp"

namespace wg {

void WebAds::answer(std::string_view type, std::string_view reason) {
  nlohmann::json map = {{"type", type}};
  if (!reason.empty()) map["reason"] = reason;
  waiting_.push_back(std::move(map));
}

void WebAds::init() {
  answer(ad_notice::initialised);
}

void WebAds::interstitial_load() {
  answer(ad_notice::interstitial_load_failed, no_fill);
}

void WebAds::banner_create(int, int) {
  answer(ad_notice::banner_load_failed, no_fill);
}

void WebAds::interstitial_show() {
  answer(ad_notice::interstitial_show_failed, "no interstitial is loaded");
}

void WebAds::step() {
  due_.insert(due_.end(), std::make_move_iterator(waiting_.begin()),
              std::make_move_iterator(waiting_.end()));
  waiting_.clear();
}

std::vector<nlohmann::json> WebAds::take_notifications() {
  std::vector<nlohmann::json> maps;
  maps.swap(due_);
  return maps;
}

}  // namespace wg
