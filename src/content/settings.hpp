// The app's three settings: the store page address and the two ad unit identifiers.
#pragma once

#include <string>
#include <string_view>

#include "runtime/files.hpp"

namespace wg {

struct Settings {
  std::string store_url;
  std::string banner_id;
  std::string interstitial_id;

  // Reads the settings file at `path`; a missing key or a store address that is not https
  // stops start-up with a LoadError naming the file and the setting.
  static Settings load(const Files& files, std::string_view path);
  static Settings parse(const std::string& text, const std::string& file);
};

}  // namespace wg
