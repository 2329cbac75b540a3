// Where the adverts stand: the advert components each screen holds, by the screen's place in
// the app. docs/adverts.md says where each stands and why.
#pragma once

#include <string>
#include <vector>

#include "builder.hpp"

namespace wg::gen {

enum class AdSpot {
  launch,      // the intro: the service is set up, nothing is shown
  menu,        // the main and animals menus: a banner
  break_menu,  // the learn and quiz menus, between lessons: a banner and an interstitial
  lesson,      // learn and quiz screens: no banner
};

// The four advert kinds, which show no picture.
void add_ad_kinds(Builder& b);
AdSpot menu_ad_spot(const std::string& menu);
// Appends the advert components of a screen at `spot` to its components.
void add_ads(std::vector<Comp>& comps, AdSpot spot);

}  // namespace wg::gen
