#include "content/screen_data.hpp"

#include <simdjson.h>

#include <map>
#include <string_view>
#include <vector>

#include "content/file_checks.hpp"
#include "content/json_file.hpp"
#include "runtime/kind.hpp"

// The screen data is the one large file the app reads at every start (some 0.8 MB): it is parsed
// with simdjson, which takes about a millisecond where a tree of nlohmann::json values takes
// twenty. Text it refuses goes through nlohmann::json again for that library's message, which
// names the line and column, as every other data file's does.
namespace wg {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

object as_object(element e, const std::string& where) {
  object o;
  if (e.get_object().get(o)) throw LoadError(where + ": expected an object");
  return o;
}

element field(element obj, const char* key, const std::string& where) {
  element v;
  if (as_object(obj, where)[key].get(v)) throw LoadError(where + ": missing field '" + key + "'");
  return v;
}

bool has_field(element obj, const char* key) {
  element v;
  return obj.is_object() && !obj[key].get(v);
}

std::string string_field(element obj, const char* key, const std::string& where) {
  std::string_view s;
  if (field(obj, key, where).get_string().get(s))
    throw LoadError(where + ": field '" + key + "' must be a string");
  return std::string(s);
}

double number_field(element obj, const char* key, const std::string& where) {
  const element v = field(obj, key, where);
  if (!v.is_number()) throw LoadError(where + ": field '" + key + "' must be a number");
  return double(v);
}

double optional_number(element obj, const char* key, double fallback, const std::string& where) {
  return has_field(obj, key) ? number_field(obj, key, where) : fallback;
}

array array_field(element obj, const char* key, const std::string& where) {
  array a;
  if (field(obj, key, where).get_array().get(a))
    throw LoadError(where + ": field '" + key + "' must be an array");
  return a;
}

object object_field(element obj, const char* key, const std::string& where) {
  object o;
  if (field(obj, key, where).get_object().get(o))
    throw LoadError(where + ": field '" + key + "' must be an object");
  return o;
}

std::uint32_t colour(element v, const std::string& where) {
  std::string_view s;
  if (v.get_string().get(s)) throw LoadError(where + ": a colour must be a string \"#RRGGBB[AA]\"");
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
      s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw LoadError(where + ": '" + std::string(s) + "' is not a colour \"#RRGGBB[AA]\"");
  auto value = static_cast<std::uint32_t>(std::stoul(std::string(s.substr(1)), nullptr, 16));
  return s.size() == 7 ? (value << 8) | 0xffu : value;
}

// A cheap look at an image file, so that a truncated or foreign file stops start-up instead of
// showing a hole later: a PNG starts with its signature; an SVG holds an <svg element and ends
// with its closing tag.
bool image_file_whole(const FileEnds& file) {
  if (file.size < 16) return false;
  const std::string& head = file.head;
  static const std::string png = "\x89PNG\r\n\x1a\n";
  if (head.compare(0, png.size(), png) == 0) return file.size > 64;
  const std::string& tail = file.tail;
  const auto last = tail.find_last_not_of(" \t\r\n");
  return head.find("<svg") != std::string::npos && last != std::string::npos && last >= 5 &&
         tail.compare(last - 5, 6, "</svg>") == 0;
}

// An image file a layer names, looked at once every picture has been read.
struct ImageFile {
  std::string where;
  std::string image;
};

std::string check_image(const ImageFile& f, const Files& files) {
  const auto ends = files.ends(f.image, 512, 64);
  if (!ends) return f.where + ": image file '" + f.image + "' is missing";
  if (!image_file_whole(*ends))
    return f.where + ": image file '" + f.image + "' is not a whole SVG or PNG file";
  return "";
}

Layer parse_layer(element j, const std::string& where, std::vector<ImageFile>& images) {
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
    images.push_back({where, l.image});
  } else if (type == "round_rect" || type == "ellipse") {
    l.type = type == "ellipse" ? Layer::Type::ellipse : Layer::Type::round_rect;
    l.fill = colour(field(j, "fill", where), where);
    l.radius = optional_number(j, "radius", 0, where);
    if (has_field(j, "stroke")) l.stroke = colour(field(j, "stroke", where), where);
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

Picture parse_picture(element j, const std::string& where, std::vector<ImageFile>& images) {
  Picture p;
  p.w = number_field(j, "w", where);
  p.h = number_field(j, "h", where);
  p.ox = optional_number(j, "ox", 0, where);
  p.oy = optional_number(j, "oy", 0, where);
  if (!(p.w >= 0 && p.h >= 0)) throw LoadError(where + ": w and h must not be negative");
  if (has_field(j, "layers")) {
    std::size_t i = 0;
    for (element layer : array_field(j, "layers", where))
      p.layers.push_back(parse_layer(layer, where + " layer " + std::to_string(i++), images));
  }
  return p;
}

Placement parse_placement(element e, KindRegistry& kinds, const std::string& swhere,
                          std::size_t index) {
  const auto where = [&] { return swhere + " component " + std::to_string(index); };
  array fields;
  std::string_view kind_name;
  if (e.get_array().get(fields) || fields.size() < 3 || fields.size() > 6 ||
      fields.at(0).get_string().get(kind_name))
    throw LoadError(where() + ": must be [kind, x, y, xscale?, yscale?, depth?]");
  double numbers[5] = {0, 0, 1, 0, 0};
  std::size_t count = 0;
  bool first = true;
  for (element v : fields) {
    if (first) {
      first = false;
      continue;
    }
    if (!v.is_number())
      throw LoadError(where() + ": field " + std::to_string(count + 1) + " must be a number");
    numbers[count++] = double(v);
  }
  std::string error;
  Kind* kind = kinds.get(kind_name, &error);
  if (!kind) throw LoadError(where() + ": " + error);
  if (!kind->has_picture())
    throw LoadError(where() + ": kind '" + kind->name() + "' has no entry under \"kinds\"");
  Placement p;
  p.kind = kind;
  p.x = numbers[0];
  p.y = numbers[1];
  p.xscale = count > 2 ? numbers[2] : 1.0;
  p.yscale = count > 3 ? numbers[3] : p.xscale;
  p.depth = count > 4 ? numbers[4] : 0.0;
  return p;
}

ScreenData parse_padded(const simdjson::padded_string& text, const std::string& file,
                        const Files& files, KindRegistry& kinds) {
  simdjson::dom::parser parser;
  element data;
  if (const auto error = parser.parse(text).get(data)) {
    parse_json_text(std::string(text), file);  // throws with the line and column where it can
    // Valid JSON that simdjson cannot hold, such as an integer beyond 64 bits.
    throw LoadError(file + ": cannot be read: " + simdjson::error_message(error));
  }

  ScreenData out;
  const std::string design_where = file + ": design";
  const element design = field(data, "design", file);
  if (!design.is_object()) throw LoadError(file + ": field 'design' must be an object");
  out.width = number_field(design, "width", design_where);
  out.height = number_field(design, "height", design_where);
  if (!(out.width > 0 && out.height > 0))
    throw LoadError(file + ": design: width and height must be positive");

  std::map<std::string, Picture, std::less<>> pictures;
  std::vector<ImageFile> images;
  for (auto [name, pic] : object_field(data, "pictures", file))
    pictures[std::string(name)] =
        parse_picture(pic, file + ": picture '" + std::string(name) + "'", images);
  const auto image_fault =
      first_failure(images.size(), [&](std::size_t i) { return check_image(images[i], files); });
  if (!image_fault.empty()) throw LoadError(image_fault);

  // Every kind named here gets its picture, placed or not (some are created at run time).
  for (auto [key, pic] : object_field(data, "kinds", file)) {
    const std::string name(key);
    const auto where = [&] { return file + ": kinds: '" + name + "'"; };
    std::string error;
    Kind* kind = kinds.get(name, &error);
    if (!kind) throw LoadError(where() + ": " + error);
    if (pic.is_null()) {
      kind->set_picture(Picture{});
      continue;
    }
    std::string_view picture_name;
    if (pic.get_string().get(picture_name))
      throw LoadError(where() + ": the picture must be a name or null");
    auto it = pictures.find(picture_name);
    if (it == pictures.end())
      throw LoadError(where() + ": no picture named '" + std::string(picture_name) + "'");
    kind->set_picture(it->second);
  }

  std::size_t i = 0;
  for (element entry : array_field(data, "screens", file)) {
    Screen screen;
    screen.name = string_field(entry, "name", file + ": screen " + std::to_string(i++));
    const std::string swhere = file + ": screen '" + screen.name + "'";
    std::size_t c = 0;
    for (element e : array_field(entry, "components", swhere))
      screen.placements.push_back(parse_placement(e, kinds, swhere, c++));
    if (!out.screens.add(std::move(screen))) throw LoadError(swhere + ": the name stands twice");
  }
  return out;
}

}  // namespace

ScreenData parse_screen_data(std::string_view text, const std::string& file, const Files& files,
                             KindRegistry& kinds) {
  return parse_padded(simdjson::padded_string(text), file, files, kinds);
}

ScreenData load_screen_data(const Files& files, std::string_view path, KindRegistry& kinds) {
  const auto text = files.read(path);
  if (!text) throw LoadError(files.name(path) + ": cannot be read");
  return parse_screen_data(*text, files.name(path), files, kinds);
}

}  // namespace wg
