#include "content/catalogue.hpp"

#include <map>
#include <set>

#include "content/load_error.hpp"
#include "content/shown.hpp"

namespace wg {

const std::vector<LearnRun>& Catalogue::learn_runs() {
  static const std::vector<LearnRun> runs = {
      {"three", 53, "rmthreewords1", "rmthreewords"},
      {"four", 60, "rmfourwords1", "rmfourwords"},
      {"five", 92, "rmfivewords1", "rmfivewords"},
      {"six", 76, "rmsixwords1", "rmsixwords"},
      {"birds", 14, "rm_birds_toucan", nullptr},
      {"domestic", 16, "rm_domestic_tortoise", nullptr},
      {"farm", 9, "rm_farm_buffalo", nullptr},
      {"insects", 12, "rm_insects_butterfly", nullptr},
      {"water", 10, "rm_water_crab", nullptr},
      {"wild", 23, "rm_wild_bison", nullptr},
      {"fruits", 22, "rm_avocado", nullptr},
      {"vegetables", 30, "rm_carrot", nullptr},
      {"vehicles", 33, "rm_airplane", nullptr},
      {"food", 26, "rm_biscuits", nullptr},
      {"classroom", 18, "rm_bag", nullptr},
      {"house", 34, "rm_bath_tub", nullptr},
      {"body", 27, "rm_nose", nullptr},
      {"hospital", 11, "rm_cotton", nullptr},
  };
  return runs;
}

const std::vector<std::string>& Catalogue::menu_names() {
  static const std::vector<std::string> names = {"rm_main_menu", "rm_learn_menu", "rm_animals_menu",
                                                 "rm_quiz_menu"};
  return names;
}

std::string Catalogue::quiz_name(bool hard, int n) {
  return std::string(hard ? "rmquizhard" : "rmquizeasy") + std::to_string(n);
}

namespace {

const std::set<std::string> animal_groups = {"birds",   "domestic", "farm",
                                             "insects", "water",    "wild"};

bool name_chars_ok(const std::string& s) {
  if (s.empty() || s.front() == '_' || s.back() == '_') return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
  }
  return true;
}

// Naming rules 2 and 3: "rm_<group>_<animal>", "rm_<word>", "rm_cls_<word>".
bool named_screen_ok(const std::string& name, const std::string& group) {
  if (name.rfind("rm_", 0) != 0) return false;
  std::string rest = name.substr(3);
  if (animal_groups.count(group)) {
    const std::string g = group + "_";
    return rest.rfind(g, 0) == 0 && name_chars_ok(rest.substr(g.size()));
  }
  return name_chars_ok(rest);
}

}  // namespace

Catalogue::Catalogue(const Menus& menus, const LearnContent& learn) {
  const std::string content = "learn content";
  std::map<std::string, std::vector<const LearnScreen*>> by_group;
  for (const auto& s : learn.screens()) by_group[s.group].push_back(&s);

  order_.push_back(menus.intro);
  for (const auto& m : menu_names()) order_.push_back(m);
  std::set<std::string> names(order_.begin(), order_.end());
  if (names.size() != order_.size() || menus.intro.empty())
    throw LoadError("menus: the intro screen needs a name of its own");

  std::size_t total = 0;
  for (const auto& run : learn_runs()) {
    auto it = by_group.find(run.group);
    const std::string where = "learn run " + quoted_value(run.group);
    if (it == by_group.end()) throw LoadError(where + ": missing from the learn content");
    const auto& rows = it->second;
    if (static_cast<int>(rows.size()) != run.count)
      throw LoadError(where + ": holds " + std::to_string(rows.size()) + " screens, must hold " +
                      std::to_string(run.count));
    if (rows.front()->screen != run.entry)
      throw LoadError(where + ": must begin with its entry screen '" + std::string(run.entry) +
                      "'");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string& name = rows[i]->screen;
      bool ok = run.prefix ? name == run.prefix + std::to_string(i + 1)
                           : named_screen_ok(name, run.group);
      if (!ok)
        throw LoadError(
            where + ": screen " + quoted_value(name) + " breaks the naming rules" +
            (run.prefix ? std::string(" (expected '") + run.prefix + std::to_string(i + 1) + "')"
                        : std::string()));
      if (!names.insert(name).second)
        throw LoadError(where + ": screen " + quoted_value(name) + " stands twice");
      order_.push_back(name);
    }
    total += rows.size();
  }
  if (total != learn.screens().size() || static_cast<int>(total) != learn_count)
    throw LoadError(content + ": " + std::to_string(learn.screens().size()) +
                    " learn screens, must be " + std::to_string(learn_count) +
                    " in the known runs");
  for (bool hard : {false, true}) {
    for (int n = 1; n <= quiz_count; ++n) order_.push_back(quiz_name(hard, n));
  }

  // Every menu entry names a screen of the catalogue.
  for (const auto& m : menus.menus) {
    if (!names.count(m.screen))
      throw LoadError("menus: " + quoted_value(m.screen) + " is not a menu");
    for (const auto& e : m.entries) {
      bool quiz = e.target == quiz_name(false, 1) || e.target == quiz_name(true, 1);
      if (!names.count(e.target) && !quiz)
        throw LoadError("menus: entry " + quoted_value(e.entry) + " of " + quoted_value(m.screen) +
                        " targets " + quoted_value(e.target) + ", which is no screen");
    }
  }
}

void Catalogue::check(const ScreenList& screens, const std::string& file) const {
  const auto& all = screens.all();
  for (std::size_t i = 0; i < all.size() && i < order_.size(); ++i) {
    if (all[i].name != order_[i])
      throw LoadError(file + ": screen " + std::to_string(i) + " is " + quoted_value(all[i].name) +
                      ", the screen order needs " + quoted_value(order_[i]) + " there");
  }
  if (all.size() != order_.size())
    throw LoadError(file + ": holds " + std::to_string(all.size()) + " screens, must hold " +
                    std::to_string(order_.size()));
}

}  // namespace wg
