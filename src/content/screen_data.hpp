// Reads the screen data file: the design space, the pictures, which picture each kind shows,
// and every screen with its placed components. Any fault stops the load with a message naming
// the file and the entry.
#pragma once

#include <string>
#include <string_view>

#include "runtime/files.hpp"
#include "runtime/kind_registry.hpp"
#include "runtime/screen.hpp"

namespace wg {

struct ScreenData {
  double width = 0;
  double height = 0;
  ScreenList screens;
};

// Reads the file at `path` of `files`; the image files its pictures name are looked at in
// `files` too.
ScreenData load_screen_data(const Files& files, std::string_view path, KindRegistry& kinds);
// `text` is the content of the file that messages call `file`.
ScreenData parse_screen_data(std::string_view text, const std::string& file, const Files& files,
                             KindRegistry& kinds);

}  // namespace wg
