#include "ads/ad_kinds.hpp"

#include "ads/ad_control.hpp"
#include "ads/banner_hider.hpp"
#include "ads/banner_loader.hpp"
#include "ads/interstitial_trigger.hpp"

namespace wg {

namespace {

void define_plain(KindRegistry& kinds, const char* family, Factory factory) {
  kinds.define(family, "", [factory](const std::vector<std::string>& p) {
    KindRegistry::Made made;
    if (!p.empty()) {
      made.error = "takes no parameters";
      return made;
    }
    made.factory = factory;
    return made;
  });
}

template <typename T>
std::unique_ptr<Component> make(const Kind& k) {
  return std::make_unique<T>(k);
}

}  // namespace

void define_ad_kinds(KindRegistry& kinds, const Settings& settings) {
  define_plain(kinds, "ad_control", [&settings](const Kind& k) -> std::unique_ptr<Component> {
    return std::make_unique<ad_control>(k, settings);
  });
  define_plain(kinds, "banner_loader", make<banner_loader>);
  define_plain(kinds, "banner_hider", make<banner_hider>);
  define_plain(kinds, "interstitial_trigger", make<interstitial_trigger>);
}

}  // namespace wg
