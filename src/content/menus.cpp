#include "content/menus.hpp"

#include "content/json_file.hpp"
#include "content/shown.hpp"

namespace wg {

Menus Menus::load(const Files& files, std::string_view path) {
  const std::string file = files.name(path);
  const auto data = read_json_file(files, path);
  Menus m;
  m.intro = string_field(data, "intro", file);
  for (const auto& c : array_field(data, "categories", file)) {
    if (!c.is_string()) throw LoadError(file + ": categories must be strings");
    m.categories.push_back(c.get<std::string>());
  }
  const auto& menus = array_field(data, "menus", file);
  for (std::size_t i = 0; i < menus.size(); ++i) {
    Menu menu;
    menu.screen = string_field(menus[i], "screen", file + ": menu " + std::to_string(i));
    const std::string where = file + ": menu " + quoted_value(menu.screen);
    for (const auto& e : array_field(menus[i], "entries", where)) {
      menu.entries.push_back({string_field(e, "entry", where), string_field(e, "target", where)});
    }
    m.menus.push_back(std::move(menu));
  }
  return m;
}

}  // namespace wg
