#include "ads/ad_control.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "runtime/ad_notifications.hpp"
#include "runtime/runtime.hpp"

namespace wg {

namespace {

using Reaction = ad_control::Reaction;

// Every role the service notifies. Only three of them ask for a new interstitial: when the
// service is ready, and when the last one is gone because it was closed or could not show.
constexpr std::array<std::pair<std::string_view, Reaction>, 8> reactions{{
    {ad_notice::initialised, Reaction::load_interstitial},
    {ad_notice::banner_loaded, Reaction::none},
    {ad_notice::banner_load_failed, Reaction::none},
    {ad_notice::interstitial_loaded, Reaction::none},
    {ad_notice::interstitial_load_failed, Reaction::none},
    {ad_notice::interstitial_shown, Reaction::none},
    {ad_notice::interstitial_show_failed, Reaction::load_interstitial},
    {ad_notice::interstitial_dismissed, Reaction::load_interstitial},
}};

}  // namespace

ad_control::Reaction ad_control::reaction(std::string_view type) {
  for (const auto& [name, what] : reactions) {
    if (name == type) return what;
  }
  return Reaction::none;
}

void ad_control::on_create(Runtime& rt) {
  // The identifiers exist for Android only; elsewhere the service is set up without them.
  std::optional<std::string> banner_id, interstitial_id;
  if (rt.on_android()) {
    banner_id = settings_.banner_id;
    interstitial_id = settings_.interstitial_id;
  }
  AdService& ads = rt.ads();
  ads.init();
  ads.banner_setup(banner_id);
  ads.interstitial_setup(interstitial_id);
  ads.set_child_directed(true);
}

void ad_control::on_notify(Runtime& rt, const nlohmann::json& map) {
  if (!map.is_object()) return;
  const auto type = map.find("type");
  if (type == map.end()) return;
  // A service may hand over text that is not valid UTF-8; it is logged with replacements
  // rather than stopping the app.
  rt.log().line(std::string(rt.ads().name()) + ": " +
                map.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!type->is_string()) return;
  if (reaction(type->get_ref<const std::string&>()) == Reaction::load_interstitial)
    rt.ads().interstitial_load();
}

}  // namespace wg
