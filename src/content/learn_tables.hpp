// The learn tables as the components use them, resolved to screen identifiers once the screen
// data is loaded: the target scale of every screen and each category's speaker sounds.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/screen.hpp"

namespace wg {

struct LearnTables {
  // By screen index; 1 for every screen without a row.
  std::vector<double> target_scale;
  // speaker_sounds: category -> (screen index -> sound).
  std::map<std::string, std::unordered_map<int, std::string>> speaker_sounds;

  double scale_of(ScreenId id) const {
    auto i = static_cast<std::size_t>(id.index);
    return i < target_scale.size() ? target_scale[i] : 1.0;
  }
};

}  // namespace wg
