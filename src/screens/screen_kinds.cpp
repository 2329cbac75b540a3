#include "screens/screen_kinds.hpp"

#include <algorithm>

#include "screens/intro_timer.hpp"
#include "screens/menu_button.hpp"

namespace wg {

namespace {

// A component that only shows its picture.
class decor : public Component {
 public:
  using Component::Component;
};

KindRegistry::Made no_params(const std::vector<std::string>& params, Factory f) {
  if (!params.empty()) return {nullptr, "takes no parameters"};
  return {std::move(f), {}};
}

}  // namespace

void define_screen_kinds(KindRegistry& kinds, const ScreenList& screens,
                         const Catalogue& catalogue) {
  kinds.define("intro_timer", "", [&screens](const std::vector<std::string>& p) {
    return no_params(p, [&screens](const Kind& k) {
      return std::make_unique<intro_timer>(k, screens.find("rm_main_menu").value_or(ScreenId{}));
    });
  });
  kinds.define("menu_button", "", [&screens, &catalogue](const std::vector<std::string>& p) {
    KindRegistry::Made made;
    const auto& order = catalogue.order();
    if (p.size() != 1 || std::find(order.begin(), order.end(), p[0]) == order.end()) {
      made.error = "the parameter must name a screen";
      return made;
    }
    std::string target = p[0];
    made.factory = [&screens, target](const Kind& k) {
      return std::make_unique<menu_button>(k, screens.find(target).value_or(ScreenId{}));
    };
    return made;
  });
  for (const char* family : {"backdrop", "picture"}) {
    kinds.define(family, "", [](const std::vector<std::string>& p) {
      KindRegistry::Made made;
      if (p.size() != 1 || p[0].empty()) {
        made.error = "takes one name";
        return made;
      }
      made.factory = [](const Kind& k) { return std::make_unique<decor>(k); };
      return made;
    });
  }
}

}  // namespace wg
