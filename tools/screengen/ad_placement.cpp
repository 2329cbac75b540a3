#include "ad_placement.hpp"

#include <string>

namespace wg::gen {

namespace {

// The advert kinds act in their creation handlers only and have no box: they show no
// picture and take no pointer events, so where they stand on the screen does not matter.
constexpr const char* ad_kinds[] = {"ad_control", "banner_loader", "banner_hider",
                                    "interstitial_trigger"};

}  // namespace

void add_ad_kinds(Builder& b) {
  for (const char* kind : ad_kinds) b.kind(kind, "");
}

AdSpot menu_ad_spot(const std::string& menu) {
  // The learn and quiz menus are where a child comes back to between lessons.
  return menu == "rm_learn_menu" || menu == "rm_quiz_menu" ? AdSpot::break_menu : AdSpot::menu;
}

void add_ads(std::vector<Comp>& comps, AdSpot spot) {
  // Last, so that the screen's own component order stays as it was; ad_control first among
  // them, so that the service is set up and the child-directed flag is on before any request.
  comps.push_back({"ad_control", 0, 0});
  switch (spot) {
    case AdSpot::launch:
      break;
    case AdSpot::menu:
      comps.push_back({"banner_loader", 0, 0});
      break;
    case AdSpot::break_menu:
      comps.push_back({"banner_loader", 0, 0});
      comps.push_back({"interstitial_trigger", 0, 0});
      break;
    case AdSpot::lesson:
      comps.push_back({"banner_hider", 0, 0});
      break;
  }
}

}  // namespace wg::gen
