#include "platform/standin/standin_ads.hpp"

#include <algorithm>
#include <stdexcept>

#include "runtime/ad_notifications.hpp"

namespace wg {

StandinAdFailures StandinAdFailures::parse(std::string_view text) {
  StandinAdFailures f;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(", \t", at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (word == "banner") {
      f.banners = true;
    } else if (word == "load") {
      f.loads = true;
    } else if (word == "show") {
      f.shows = true;
    } else if (word == "all") {
      f = {true, true, true};
    } else {
      throw std::invalid_argument(std::string(StandinAds::fail_variable) + ": '" +
                                  std::string(word) + "' is none of banner, load, show, all");
    }
  }
  return f;
}

StandinAds::StandinAds(std::optional<Timing> timing, Failures failures, Recorder record)
    : timing_(timing), failures_(failures), record_(std::move(record)) {
  if (timing_) {
    const Timing& t = *timing_;
    if (t.init < 1 || t.banner < 1 || t.load < 1 || t.show < 1 || t.dismiss < 1)
      throw std::invalid_argument("advert stand-in: every answer must take at least one frame");
  }
}

void StandinAds::record(const std::string& call) const {
  if (record_) record_(call);
}

void StandinAds::answer(long delay, std::string_view type, Effect effect, std::string_view reason) {
  nlohmann::json map = {{"type", type}};
  if (!reason.empty()) map["reason"] = reason;
  queue_.push_back({now_ + delay, std::move(map), effect});
}

void StandinAds::set_banner_visible(bool v) {
  if (banner_visible_ == v) return;
  banner_visible_ = v;
  ++version_;
}

void StandinAds::init() {
  record("init");
  if (timing_) answer(timing_->init, ad_notice::initialised);
}

void StandinAds::banner_setup(const std::optional<std::string>& id) {
  record("banner-setup " + id.value_or("-"));
}

void StandinAds::interstitial_setup(const std::optional<std::string>& id) {
  record("interstitial-setup " + id.value_or("-"));
}

void StandinAds::set_child_directed(bool yes) {
  record(std::string("child-directed ") + (yes ? "true" : "false"));
  child_directed_ = yes;
}

void StandinAds::interstitial_load() {
  record("interstitial-load");
  // One interstitial at a time: a request while one is loading or ready changes nothing.
  if (!timing_ || slot_ != Slot::empty) return;
  slot_ = Slot::loading;
  if (failures_.loads) {
    answer(timing_->load, ad_notice::interstitial_load_failed, Effect::interstitial_failed,
           "test mode: loads are set to fail");
  } else {
    answer(timing_->load, ad_notice::interstitial_loaded, Effect::interstitial_ready);
  }
}

void StandinAds::banner_create(int banner_type, int second) {
  record("banner-create " + std::to_string(banner_type) + ' ' + std::to_string(second));
  if (!timing_) return;
  banner_wanted_ = true;
  const bool at_bottom = second == 1;
  if (banner_at_bottom_ != at_bottom) {
    banner_at_bottom_ = at_bottom;
    ++version_;
  }
  // A banner that is up stays up; a request while one is loading joins that one.
  if (banner_visible_ || banner_loading_) return;
  banner_loading_ = true;
  if (failures_.banners) {
    answer(timing_->banner, ad_notice::banner_load_failed, Effect::banner_failed,
           "test mode: banners are set to fail");
  } else {
    answer(timing_->banner, ad_notice::banner_loaded, Effect::banner_loaded);
  }
}

void StandinAds::banner_hide() {
  record("banner-hide");
  // A banner still loading stays hidden when it arrives.
  banner_wanted_ = false;
  set_banner_visible(false);
}

bool StandinAds::interstitial_loaded() {
  record("interstitial-loaded?");
  return timing_ ? slot_ == Slot::ready : scripted_loaded_;
}

void StandinAds::interstitial_show() {
  record("interstitial-show");
  if (!timing_) return;
  if (showing_) {
    answer(timing_->show, ad_notice::interstitial_show_failed, Effect::none,
           "an interstitial is showing already");
  } else if (slot_ != Slot::ready) {
    answer(timing_->show, ad_notice::interstitial_show_failed, Effect::none,
           "no interstitial is loaded");
  } else if (failures_.shows) {
    slot_ = Slot::empty;  // a failed advert is spent, as with a real service
    answer(timing_->show, ad_notice::interstitial_show_failed, Effect::none,
           "test mode: shows are set to fail");
  } else {
    slot_ = Slot::empty;
    showing_ = true;
    ++version_;
    answer(timing_->show, ad_notice::interstitial_shown);
  }
}

void StandinAds::close_interstitial() {
  if (!timing_ || !showing_) return;
  showing_ = false;
  ++version_;
  answer(timing_->dismiss, ad_notice::interstitial_dismissed);
}

void StandinAds::apply(Effect e) {
  switch (e) {
    case Effect::none:
      break;
    case Effect::banner_loaded:
      banner_loading_ = false;
      set_banner_visible(banner_wanted_);
      break;
    case Effect::banner_failed:
      banner_loading_ = false;
      break;
    case Effect::interstitial_ready:
      slot_ = Slot::ready;
      break;
    case Effect::interstitial_failed:
      slot_ = Slot::empty;
      break;
  }
}

void StandinAds::step() {
  ++now_;
  for (Pending& p : queue_) {
    if (p.due == now_) apply(p.effect);
  }
}

long StandinAds::frames_idle() const {
  long idle = idle_for_ever;
  // An answer due at `due` is applied and delivered in the step that brings now_ there.
  for (const Pending& p : queue_) idle = std::min(idle, std::max(0L, p.due - now_ - 1));
  return idle;
}

std::vector<nlohmann::json> StandinAds::take_notifications() {
  std::vector<Pending> due, later;
  for (Pending& p : queue_) (p.due <= now_ ? due : later).push_back(std::move(p));
  queue_ = std::move(later);
  std::stable_sort(due.begin(), due.end(),
                   [](const Pending& a, const Pending& b) { return a.due < b.due; });
  std::vector<nlohmann::json> maps;
  maps.reserve(due.size());
  for (Pending& p : due) maps.push_back(std::move(p.map));
  return maps;
}

}  // namespace wg
