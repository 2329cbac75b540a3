// Reads the screen data file: the design space, the pictures, which picture each kind shows,
// and every screen with its placed components. Any fault stops the load with a message naming
// the file and the entry.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files.hpp"
#include "runtime/kind_registry.hpp"
#include "runtime/screen.hpp"

namespace wg {

// What the screen data may ask of drawing, checked at start-up so that no placement costs more
// than a few times the design area to draw (docs/screen-data.md says why each holds).
struct ScreenBounds {
  static constexpr double max_design = 8192;  // design width and height, design units
  // A layer is drawn at most this many design widths wide and heights high (as placed, or at
  // scale 1), and lies at most as far from its picture's origin.
  static constexpr double drawn = 2;
  // A component is placed at most this many design sizes from the design area's corner.
  static constexpr double reach = 4;
  static constexpr double max_scale = 16;
  static constexpr double max_depth = 1e6;
  // Placed components on one screen: the busiest places 31; the monkey (tools/monkey) holds a
  // screen's live components, these and those made at run time, under 200.
  static constexpr std::size_t max_components = 100;
  static constexpr std::size_t max_layers = 16;      // per picture; the most used is 3
  static constexpr std::size_t max_glyph_text = 16;  // bytes of a glyph layer's text
  static constexpr std::size_t max_name = 200;       // bytes of a kind's, a screen's name
};

// An image file a picture's layer names, and where: "screens.json: picture 'p' layer 1".
struct ImageFile {
  std::string where;
  std::string image;
};

struct ScreenData {
  double width = 0;
  double height = 0;
  ScreenList screens;
  // Every image file a layer names, in the order of the file.
  std::vector<ImageFile> images;
};

// What is wrong with the image file `f` names, as a whole message naming the layer and the
// file, or "" when it is a whole picture within bounds (picture_file_fault).
std::string image_file_fault(const ImageFile& f, const Files& files);

// When the image files are looked at: as the data is read (a fault stops the load like any
// other), or later by the caller, from ScreenData::images.
enum class ImageChecks { at_load, by_caller };

// Told the design size as soon as it is read, before the rest of the file: the app opens its
// window with it while the screens are still being read.
using DesignFound = std::function<void(double width, double height)>;
// Told the first screen as soon as it is read, before the others: the app makes its rasters
// while the rest of the screens are read. Its kinds' pictures are set and stay as they are.
using FirstScreenFound = std::function<void(const Screen& screen)>;

// Reads the file at `path` of `files`; the image files its pictures name are looked at in
// `files` too.
ScreenData load_screen_data(const Files& files, std::string_view path, KindRegistry& kinds,
                            ImageChecks checks = ImageChecks::at_load,
                            const DesignFound& found = {},
                            const FirstScreenFound& first_found = {});
// `text` is the content of the file that messages call `file`.
ScreenData parse_screen_data(std::string_view text, const std::string& file, const Files& files,
                             KindRegistry& kinds);

}  // namespace wg
