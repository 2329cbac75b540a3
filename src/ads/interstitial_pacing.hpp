// The app's own rule for full-screen adverts, around any advertising service: none within
// three minutes of start-up, nor within three minutes of the last one shown. A store's
// policy for children's apps forbids an interstitial at launch, and a real service's own
// frequency cap cannot hold back the first one after launch, so the rule lives here.
//
// Every call goes on to the wrapped service but a show held back. While the rule holds back,
// interstitial_loaded() answers false (the trigger then asks for a load, which joins the one
// loaded or loading, and shows nothing), and an interstitial_show() that comes anyway is not
// passed on but answered with interstitial_show_failed, as a service answers a show with
// nothing to show. The quiet time after a show starts at the call; when the service answers
// that show with interstitial_show_failed, nothing was shown and the quiet time it started is
// taken back.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ad_service.hpp"
#include "runtime/monotonic_clock.hpp"

namespace wg {

class InterstitialPacing : public AdService {
 public:
  static constexpr std::chrono::milliseconds quiet = std::chrono::minutes(3);

  // Start-up is now, as `clock` tells it. Both must outlive this.
  InterstitialPacing(AdService& service, const MonotonicClock& clock);

  std::string_view name() const override { return service_.name(); }
  void init() override { service_.init(); }
  void banner_setup(const std::optional<std::string>& id) override { service_.banner_setup(id); }
  void interstitial_setup(const std::optional<std::string>& id) override {
    service_.interstitial_setup(id);
  }
  void set_child_directed(bool yes) override { service_.set_child_directed(yes); }
  void interstitial_load() override { service_.interstitial_load(); }
  void banner_create(int banner_type, int second) override {
    service_.banner_create(banner_type, second);
  }
  void banner_hide() override { service_.banner_hide(); }
  bool interstitial_loaded() override;
  void interstitial_show() override;
  void step() override { service_.step(); }
  std::vector<nlohmann::json> take_notifications() override;
  long frames_idle() const override { return refused_.empty() ? service_.frames_idle() : 0; }

 private:
  bool holding_back() const;

  AdService& service_;
  const MonotonicClock& clock_;
  std::chrono::milliseconds started_;
  std::optional<std::chrono::milliseconds> last_shown_;
  // A show passed on awaits its answer; if it fails, the last shown goes back to `before_`.
  bool awaiting_ = false;
  std::optional<std::chrono::milliseconds> before_;
  std::vector<nlohmann::json> refused_;  // answers to shows that were not passed on
};

}  // namespace wg
