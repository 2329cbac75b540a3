#include "runtime/screen.hpp"

namespace wg {

bool ScreenList::add(Screen screen) {
  if (by_name_.count(screen.name)) return false;
  by_name_.emplace(screen.name, static_cast<int>(screens_.size()));
  screens_.push_back(std::move(screen));
  return true;
}

std::optional<ScreenId> ScreenList::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) return std::nullopt;
  return ScreenId{it->second};
}

}  // namespace wg
