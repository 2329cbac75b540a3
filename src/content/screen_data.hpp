// Reads the screen data file: the design space, the pictures, which picture each kind shows,
// and every screen with its placed components. Any fault stops the load with a message naming
// the file and the entry.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/kind_registry.hpp"
#include "runtime/screen.hpp"

namespace wg {

struct ScreenData {
  double width = 0;
  double height = 0;
  ScreenList screens;
};

// Image files named by pictures are looked for below `assets`.
ScreenData load_screen_data(const std::filesystem::path& file, const std::filesystem::path& assets,
                            KindRegistry& kinds);
// `text` is the file's content.
ScreenData parse_screen_data(std::string_view text, const std::string& file,
                             const std::filesystem::path& assets, KindRegistry& kinds);

}  // namespace wg
