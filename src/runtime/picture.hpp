// What a kind looks like: its size and origin (which give its box) and the layers a renderer
// draws. The runtime itself only uses the size and the origin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wg {

// One drawing step of a picture, in the picture's own frame (0..w, 0..h at scale 1).
struct Layer {
  enum class Type { image, round_rect, ellipse, glyph };
  Type type = Type::image;
  std::string image;       // image: file below the assets folder (SVG or PNG)
  std::string text;        // glyph: the letters drawn with the app's font
  std::uint32_t fill = 0;  // 0xRRGGBBAA
  std::uint32_t stroke = 0;
  double stroke_width = 0;
  double x = 0, y = 0, w = 0, h = 0;  // placement inside the picture
  double radius = 0;                  // round_rect corner radius
};

struct Picture {
  double w = 0;   // natural width in design units
  double h = 0;   // natural height
  double ox = 0;  // origin inside the picture: the component's position is drawn here
  double oy = 0;
  std::vector<Layer> layers;
};

}  // namespace wg
