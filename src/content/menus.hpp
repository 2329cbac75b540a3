// The menu tree as the content gives it: the intro screen's name, the learn categories in
// menu order, and the four menus with their entries and targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/files.hpp"

namespace wg {

struct MenuEntry {
  std::string entry;   // short name; also names its picture
  std::string target;  // the screen it opens
};

struct Menu {
  std::string screen;
  std::vector<MenuEntry> entries;
};

struct Menus {
  std::string intro;
  std::vector<std::string> categories;
  std::vector<Menu> menus;

  static Menus load(const Files& files, std::string_view path);
};

}  // namespace wg
