// The advertising service of the browser build: it shows and fetches nothing, and answers every
// call like a device that has no advert to give. init answers initialised; every banner and
// interstitial load answers with its failure, and a show with interstitial_show_failed. Each
// answer is delivered by notification in the logic frame after the call, as a real service's
// callbacks arrive later, never inside the handler that called.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ad_service.hpp"

namespace wg {

class WebAds : public AdService {
 public:
  // The reason every failure carries.
  static constexpr std::string_view no_fill = "no adverts in the browser";

  std::string_view name() const override { return "ads"; }
  void init() override;
  void banner_setup(const std::optional<std::string>&) override {}
  void interstitial_setup(const std::optional<std::string>&) override {}
  void set_child_directed(bool) override {}
  void interstitial_load() override;
  void banner_create(int banner_type, int second) override;
  void banner_hide() override {}
  bool interstitial_loaded() override { return false; }
  void interstitial_show() override;

  // Answers to the calls made before this frame become due.
  void step() override;
  std::vector<nlohmann::json> take_notifications() override;
  long frames_idle() const override { return waiting_.empty() && due_.empty() ? idle_for_ever : 0; }

 private:
  void answer(std::string_view type, std::string_view reason = {});

  std::vector<nlohmann::json> waiting_;  // called in this frame, due in the next
  std::vector<nlohmann::json> due_;
};

}  // namespace wg
