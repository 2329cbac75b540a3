// The app's three settings: the store page address and the two ad unit identifiers.
#pragma once

#include <filesystem>
#include <string>

namespace wg {

struct Settings {
  std::string store_url;
  std::string banner_id;
  std::string interstitial_id;

  // Reads the settings file; a missing key or a store address that is not https stops
  // start-up with a LoadError naming the file and the setting.
  static Settings load(const std::filesystem::path& file);
  static Settings parse(const std::string& text, const std::string& file);
};

}  // namespace wg
