#include "app/screen_data.hpp"

#include <fstream>
#include <map>

#include "app/json_file.hpp"
#include "runtime/kind.hpp"

namespace wg {

namespace {

std::uint32_t colour(const nlohmann::json& v, const std::string& where) {
  if (!v.is_string()) throw LoadError(where + ": a colour must be a string \"#RRGGBB[AA]\"");
  const auto s = v.get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
      s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw LoadError(where + ": '" + s + "' is not a colour \"#RRGGBB[AA]\"");
  auto value = static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
  return s.size() == 7 ? (value << 8) | 0xffu : value;
}

double optional_number(const nlohmann::json& obj, const char* key, double fallback,
                       const std::string& where) {
  return obj.contains(key) ? number_field(obj, key, where) : fallback;
}

// A cheap look at an image file, so that a truncated or foreign file stops start-up instead of
// showing a hole later: a PNG starts with its signature; an SVG holds an <svg element and ends
// with its closing tag.
bool image_file_whole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const auto size = static_cast<std::streamoff>(in.tellg());
  if (!in || size < 16) return false;
  std::string head(static_cast<std::size_t>(std::min<std::streamoff>(size, 512)), '\0');
  in.seekg(0);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  static const std::string png = "\x89PNG\r\n\x1a\n";
  if (head.compare(0, png.size(), png) == 0) return size > 64;
  std::string tail(static_cast<std::size_t>(std::min<std::streamoff>(size, 64)), '\0');
  in.seekg(size - static_cast<std::streamoff>(tail.size()));
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  const auto last = tail.find_last_not_of(" \t\r\n");
  return head.find("<svg") != std::string::npos && last != std::string::npos && last >= 5 &&
         tail.compare(last - 5, 6, "</svg>") == 0;
}

Layer parse_layer(const nlohmann::json& j, const std::string& where,
                  const std::filesystem::path& assets) {
  Layer l;
  const auto type = string_field(j, "type", where);
  l.x = optional_number(j, "x", 0, where);
  l.y = optional_number(j, "y", 0, where);
  l.w = number_field(j, "w", where);
  l.h = number_field(j, "h", where);
  if (type == "image") {
    l.type = Layer::Type::image;
    l.image = string_field(j, "image", where);
    if (l.image.find("..") != std::string::npos || l.image.empty() || l.image.front() == '/')
      throw LoadError(where + ": image '" + l.image + "' must be a path inside the assets");
    if (!std::filesystem::is_regular_file(assets / l.image))
      throw LoadError(where + ": image file '" + l.image + "' is missing");
    if (!image_file_whole(assets / l.image))
      throw LoadError(where + ": image file '" + l.image + "' is not a whole SVG or PNG file");
  } else if (type == "round_rect" || type == "ellipse") {
    l.type = type == "ellipse" ? Layer::Type::ellipse : Layer::Type::round_rect;
    l.fill = colour(field(j, "fill", where), where);
    l.radius = optional_number(j, "radius", 0, where);
    if (j.contains("stroke")) l.stroke = colour(j["stroke"], where);
    l.stroke_width = optional_number(j, "stroke_width", 0, where);
  } else if (type == "glyph") {
    l.type = Layer::Type::glyph;
    l.text = string_field(j, "text", where);
    l.fill = colour(field(j, "fill", where), where);
  } else {
    throw LoadError(where + ": unknown layer type '" + type + "'");
  }
  return l;
}

Picture parse_picture(const nlohmann::json& j, const std::string& where,
                      const std::filesystem::path& assets) {
  Picture p;
  p.w = number_field(j, "w", where);
  p.h = number_field(j, "h", where);
  p.ox = optional_number(j, "ox", 0, where);
  p.oy = optional_number(j, "oy", 0, where);
  if (!(p.w >= 0 && p.h >= 0)) throw LoadError(where + ": w and h must not be negative");
  if (j.contains("layers")) {
    const auto& layers = array_field(j, "layers", where);
    for (std::size_t i = 0; i < layers.size(); ++i)
      p.layers.push_back(parse_layer(layers[i], where + " layer " + std::to_string(i), assets));
  }
  return p;
}

}  // namespace

ScreenData parse_screen_data(const nlohmann::json& data, const std::string& file,
                             const std::filesystem::path& assets, KindRegistry& kinds) {
  ScreenData out;
  const auto& design = object_field(data, "design", file);
  out.width = number_field(design, "width", file + ": design");
  out.height = number_field(design, "height", file + ": design");
  if (!(out.width > 0 && out.height > 0))
    throw LoadError(file + ": design: width and height must be positive");

  std::map<std::string, Picture> pictures;
  for (const auto& [name, pic] : object_field(data, "pictures", file).items())
    pictures[name] = parse_picture(pic, file + ": picture '" + name + "'", assets);

  // Every kind named here gets its picture, placed or not (some are created at run time).
  for (const auto& [name, pic] : object_field(data, "kinds", file).items()) {
    const std::string where = file + ": kinds: '" + name + "'";
    std::string error;
    Kind* kind = kinds.get(name, &error);
    if (!kind) throw LoadError(where + ": " + error);
    if (pic.is_null()) {
      kind->set_picture(Picture{});
      continue;
    }
    if (!pic.is_string()) throw LoadError(where + ": the picture must be a name or null");
    auto it = pictures.find(pic.get<std::string>());
    if (it == pictures.end())
      throw LoadError(where + ": no picture named '" + pic.get<std::string>() + "'");
    kind->set_picture(it->second);
  }

  const auto& screens = array_field(data, "screens", file);
  for (std::size_t i = 0; i < screens.size(); ++i) {
    Screen screen;
    screen.name = string_field(screens[i], "name", file + ": screen " + std::to_string(i));
    const std::string swhere = file + ": screen '" + screen.name + "'";
    const auto& comps = array_field(screens[i], "components", swhere);
    for (std::size_t c = 0; c < comps.size(); ++c) {
      const std::string where = swhere + " component " + std::to_string(c);
      const auto& e = comps[c];
      if (!e.is_array() || e.size() < 3 || e.size() > 6 || !e[0].is_string())
        throw LoadError(where + ": must be [kind, x, y, xscale?, yscale?, depth?]");
      for (std::size_t k = 1; k < e.size(); ++k) {
        if (!e[k].is_number())
          throw LoadError(where + ": field " + std::to_string(k) + " must be a number");
      }
      std::string error;
      Kind* kind = kinds.get(e[0].get<std::string>(), &error);
      if (!kind) throw LoadError(where + ": " + error);
      if (!kind->has_picture())
        throw LoadError(where + ": kind '" + kind->name() + "' has no entry under \"kinds\"");
      Placement p;
      p.kind = kind;
      p.x = e[1].get<double>();
      p.y = e[2].get<double>();
      p.xscale = e.size() > 3 ? e[3].get<double>() : 1.0;
      p.yscale = e.size() > 4 ? e[4].get<double>() : p.xscale;
      p.depth = e.size() > 5 ? e[5].get<double>() : 0.0;
      screen.placements.push_back(p);
    }
    if (!out.screens.add(std::move(screen))) throw LoadError(swhere + ": the name stands twice");
  }
  return out;
}

ScreenData load_screen_data(const std::filesystem::path& file, const std::filesystem::path& assets,
                            KindRegistry& kinds) {
  return parse_screen_data(read_json_file(file), file.string(), assets, kinds);
}

}  // namespace wg
