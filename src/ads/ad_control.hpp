// Sets the advertising service up when created, and answers its notifications: logs each one
// that carries a "type" and keeps an interstitial loaded by asking for the next one whenever
// the service is ready or the last one is gone.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "content/settings.hpp"
#include "runtime/component.hpp"

namespace wg {

class ad_control : public Component {
 public:
  enum class Reaction { none, load_interstitial };

  ad_control(const Kind& kind, const Settings& settings) : Component(kind), settings_(settings) {}
  void on_create(Runtime& rt) override;
  void on_notify(Runtime& rt, const nlohmann::json& map) override;

  // What a notification of this "type" makes the control do; unknown types do nothing.
  static Reaction reaction(std::string_view type);

 private:
  const Settings& settings_;
};

}  // namespace wg
