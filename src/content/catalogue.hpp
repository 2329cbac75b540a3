// The fixed catalogue of screens: which exist, how they are named and counted, and the
// screen order (intro, the four menus, the learn runs in menu order, the easy and then the
// hard quiz track). It checks the content and the screen data against these rules.
#pragma once

#include <string>
#include <vector>

#include "content/learn_content.hpp"
#include "content/menus.hpp"
#include "runtime/screen.hpp"

namespace wg {

struct LearnRun {
  const char* group;
  int count;
  const char* entry;   // the screen its menu entry opens, first of the run
  const char* prefix;  // numbered runs: name prefix; others nullptr
};

class Catalogue {
 public:
  static constexpr int quiz_count = 338;
  static constexpr int learn_count = 566;
  static const std::vector<LearnRun>& learn_runs();
  static const std::vector<std::string>& menu_names();
  static std::string quiz_name(bool hard, int n);

  // Checks the menus and the learn content against the catalogue; throws LoadError.
  Catalogue(const Menus& menus, const LearnContent& learn);

  // Every screen name, in the screen order.
  const std::vector<std::string>& order() const { return order_; }
  // Throws LoadError unless the screen data holds exactly the catalogue, in order.
  void check(const ScreenList& screens, const std::string& file) const;

 private:
  std::vector<std::string> order_;
};

}  // namespace wg
