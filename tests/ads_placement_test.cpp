// Where the adverts stand, through the runner on the real screen data: every screen sets the
// service up before it asks for anything, banners only on the menus, hidden on the learn and
// quiz screens, interstitials only on the learn and quiz menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenario_support.hpp"

namespace wg {
namespace {

using Lines = std::vector<std::string>;

const Lines set_up = {"0 ad init", "0 ad banner-setup -", "0 ad interstitial-setup -",
                      "0 ad child-directed true"};

// The advert calls a screen makes when it opens, after the set-up.
Lines requests_on(const std::string& screen) {
  const auto& menus = test::source_assets().menus;
  if (screen == menus.intro) return {};
  if (screen == "rm_learn_menu" || screen == "rm_quiz_menu")
    return {"0 ad banner-create 0 1", "0 ad interstitial-loaded?", "0 ad interstitial-load"};
  for (const auto& m : menus.menus) {
    if (m.screen == screen) return {"0 ad banner-create 0 1"};
  }
  return {"0 ad banner-hide"};
}

bool is_ad_kind(const std::string& name) {
  return name == "ad_control" || name == "banner_loader" || name == "banner_hider" ||
         name == "interstitial_trigger";
}

TEST(AdPlacement, EveryScreenSetsTheServiceUpAndThenMakesTheRequestsOfItsPlace) {
  const ScreenList& screens = test::source_assets().screens();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::string& name = screens.at({static_cast<int>(i)}).name;
    const auto r = test::run({"--start", name, "--frames", "0"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    Lines ads;
    for (const auto& l : r.lines()) {
      if (l.rfind("0 ad ", 0) == 0) ads.push_back(l);
    }
    Lines expected = set_up;
    for (const auto& l : requests_on(name)) expected.push_back(l);
    EXPECT_EQ(ads, expected) << name;
  }
}

// The advert components come after a screen's own components, so the component order that
// the reveal counts in is the one the screen would have without them.
TEST(AdPlacement, AdvertComponentsComeLastAndShowNothing) {
  const ScreenList& screens = test::source_assets().screens();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const Screen& s = screens.at({static_cast<int>(i)});
    bool in_ads = false;
    for (const auto& p : s.placements) {
      const bool ad = is_ad_kind(p.kind->name());
      EXPECT_FALSE(in_ads && !ad) << s.name << ": '" << p.kind->name() << "' after the adverts";
      in_ads = in_ads || ad;
      if (ad) {
        EXPECT_TRUE(p.kind->picture().layers.empty()) << p.kind->name();
        EXPECT_EQ(p.kind->picture().w * p.kind->picture().h, 0) << p.kind->name();
      }
    }
    EXPECT_TRUE(in_ads) << s.name << " holds no ad_control";
  }
}

// After a banner_hider, nothing brings a banner back until a screen with a banner_loader
// opens: paging through learn screens and playing the quiz keep it hidden.
TEST(AdPlacement, BannerStaysHiddenUntilAMenuLoadsOneAgain) {
  struct Route {
    const char* what;
    const char* script;
    const char* back;  // the screen whose opening brings the banner back
  };
  const Route routes[] = {
      {"learn",
       "10 tap @menu_button:rmthreewords1\n100 tap @next_button\n200 tap @next_button\n"
       "300 tap @previous_button\n400 tap @learn_close_button\n",
       "rm_learn_menu"},
      {"animals",
       "10 tap @menu_button:rm_animals_menu\n40 tap @menu_button#0\n"
       "150 tap @next_button\n250 tap @animals_close_button\n",
       "rm_animals_menu"},
      {"quiz", "10 tap @menu_button:rmquizeasy1\n100 tap @quiz_close_button\n", "rm_quiz_menu"},
  };
  for (const auto& route : routes) {
    const std::string start = std::string(route.what) == "quiz" ? "rm_quiz_menu" : "rm_learn_menu";
    const auto r = test::run({"--start", start, "--frames", "500"}, route.script);
    ASSERT_EQ(r.status, 0) << route.what << ": " << r.err;
    const Lines lines = r.lines();
    const auto hide = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find(" ad banner-hide") != std::string::npos;
    });
    ASSERT_NE(hide, lines.end()) << route.what;
    const auto back = std::find_if(hide, lines.end(), [&](const std::string& l) {
      return l.ends_with(std::string(" open ") + route.back);
    });
    ASSERT_NE(back, lines.end()) << route.what << ": never came back to " << route.back;
    const auto shown = std::find_if(hide, back, [](const std::string& l) {
      return l.find(" ad banner-create") != std::string::npos;
    });
    EXPECT_EQ(shown, back) << route.what << ": " << *shown;
    EXPECT_NE(std::find_if(back, lines.end(),
                           [](const std::string& l) {
                             return l.find(" ad banner-create 0 1") != std::string::npos;
                           }),
              lines.end())
        << route.what;
  }
}

}  // namespace
}  // namespace wg
