#include "content/screen_data.hpp"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "content/file_checks.hpp"
#include "content/json_file.hpp"
#include "content/picture_file.hpp"
#include "content/shown.hpp"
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

bool within(double v, double lo, double hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

[[noreturn]] void out_of_bounds(double v, double lo, double hi, const std::string& where,
                                std::string_view what) {
  throw LoadError(where + ": " + std::string(what) + " must be a number from " + number_text(lo) +
                  " to " + number_text(hi) + " (it is " + number_text(v) + ")");
}

// A number the drawing can take: finite and from `lo` to `hi`. `where` is a string, or a
// function that makes one, called only for the message.
template <typename Where>
double bounded(double v, double lo, double hi, const Where& where, std::string_view what) {
  if (within(v, lo, hi)) return v;
  if constexpr (std::is_invocable_v<Where>)
    out_of_bounds(v, lo, hi, where(), what);
  else
    out_of_bounds(v, lo, hi, where, what);
}

double number_field(element obj, const char* key, const std::string& where, double lo, double hi) {
  const element v = field(obj, key, where);
  if (!v.is_number()) throw LoadError(where + ": field '" + key + "' must be a number");
  const double n = double(v);
  if (!within(n, lo, hi)) out_of_bounds(n, lo, hi, where, std::string("field '") + key + "'");
  return n;
}

double optional_number(element obj, const char* key, double fallback, const std::string& where,
                       double lo, double hi) {
  return has_field(obj, key) ? number_field(obj, key, where, lo, hi) : fallback;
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

// A kind's or a screen's name: printable ASCII of a bounded length, so that the messages of
// every later check can show it whole.
template <typename Where>
std::string_view checked_name(std::string_view name, const Where& where, const char* what) {
  const bool printable = std::all_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
  });
  if (name.size() <= ScreenBounds::max_name && printable) return name;
  std::string place;
  if constexpr (std::is_invocable_v<Where>)
    place = where();
  else
    place = where;
  throw LoadError(place + ": " + what + " " + quoted_value(name) +
                  " must be printable ASCII of at most " + std::to_string(ScreenBounds::max_name) +
                  " bytes");
}

std::uint32_t colour(element v, const std::string& where) {
  std::string_view s;
  if (v.get_string().get(s)) throw LoadError(where + ": a colour must be a string \"#RRGGBB[AA]\"");
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
      s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw LoadError(where + ": " + quoted_value(s) + " is not a colour \"#RRGGBB[AA]\"");
  auto value = static_cast<std::uint32_t>(std::stoul(std::string(s.substr(1)), nullptr, 16));
  return s.size() == 7 ? (value << 8) | 0xffu : value;
}

// The design size every other bound is a multiple of.
struct Design {
  double w, h;
};

Layer parse_layer(element j, const std::string& where, Design d, std::vector<ImageFile>& images) {
  Layer l;
  const auto type = string_field(j, "type", where);
  const double k = ScreenBounds::drawn;
  l.x = optional_number(j, "x", 0, where, -k * d.w, k * d.w);
  l.y = optional_number(j, "y", 0, where, -k * d.h, k * d.h);
  l.w = number_field(j, "w", where, 0, k * d.w);
  l.h = number_field(j, "h", where, 0, k * d.h);
  if (type == "image") {
    l.type = Layer::Type::image;
    l.image = string_field(j, "image", where);
    if (l.image.find("..") != std::string::npos || l.image.empty() || l.image.front() == '/')
      throw LoadError(where + ": image " + quoted_value(l.image) +
                      " must be a path inside the assets");
    images.push_back({where, l.image});
  } else if (type == "round_rect" || type == "ellipse") {
    l.type = type == "ellipse" ? Layer::Type::ellipse : Layer::Type::round_rect;
    const double most = k * std::max(d.w, d.h);
    l.fill = colour(field(j, "fill", where), where);
    l.radius = optional_number(j, "radius", 0, where, 0, most);
    if (has_field(j, "stroke")) l.stroke = colour(field(j, "stroke", where), where);
    l.stroke_width = optional_number(j, "stroke_width", 0, where, 0, most);
  } else if (type == "glyph") {
    l.type = Layer::Type::glyph;
    l.text = string_field(j, "text", where);
    if (l.text.empty() || l.text.size() > ScreenBounds::max_glyph_text)
      throw LoadError(where + ": text " + quoted_value(l.text) + " must hold 1 to " +
                      std::to_string(ScreenBounds::max_glyph_text) + " bytes");
    l.fill = colour(field(j, "fill", where), where);
  } else {
    throw LoadError(where + ": unknown layer type " + quoted_value(type));
  }
  return l;
}

Picture parse_picture(element j, const std::string& where, Design d,
                      std::vector<ImageFile>& images) {
  Picture p;
  const double k = ScreenBounds::drawn;
  p.w = number_field(j, "w", where, 0, k * d.w);
  p.h = number_field(j, "h", where, 0, k * d.h);
  p.ox = optional_number(j, "ox", 0, where, -k * d.w, k * d.w);
  p.oy = optional_number(j, "oy", 0, where, -k * d.h, k * d.h);
  if (has_field(j, "layers")) {
    const array layers = array_field(j, "layers", where);
    if (layers.size() > ScreenBounds::max_layers)
      throw LoadError(where + ": holds " + std::to_string(layers.size()) +
                      " layers, more than the " + std::to_string(ScreenBounds::max_layers) +
                      " a picture may have");
    std::size_t i = 0;
    for (element layer : layers)
      p.layers.push_back(parse_layer(layer, where + " layer " + std::to_string(i++), d, images));
  }
  return p;
}

// The widest and the highest a picture draws anything at scale 1: its box or a layer.
Design extent(const Picture& p) {
  Design e{p.w, p.h};
  for (const Layer& l : p.layers) e = {std::max(e.w, l.w), std::max(e.h, l.h)};
  return e;
}

// A placement's scales within bounds, and its picture as scaled within `drawn` design sizes.
template <typename Where>
void check_scales(const Placement& p, const Where& where, Design d) {
  const double most = ScreenBounds::max_scale;
  bounded(p.xscale, -most, most, where, "xscale");
  bounded(p.yscale, -most, most, where, "yscale");
  const Design e = extent(p.kind->picture());
  const double w = e.w * std::abs(p.xscale), h = e.h * std::abs(p.yscale);
  const double limit = ScreenBounds::drawn;
  if (w > limit * d.w || h > limit * d.h)
    throw LoadError(where() + ": at scale " + number_text(p.xscale) + " x " +
                    number_text(p.yscale) + " its picture is drawn " + number_text(w) + " x " +
                    number_text(h) + ", more than " + number_text(limit) +
                    " times the design size (" + number_text(limit * d.w) + " x " +
                    number_text(limit * d.h) + ")");
}

Placement parse_placement(element e, KindRegistry& kinds, const std::string& swhere,
                          std::size_t index, Design d) {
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
  Kind* kind = kinds.get(checked_name(kind_name, where, "kind"), &error);
  if (!kind) throw LoadError(where() + ": " + error);
  if (!kind->has_picture())
    throw LoadError(where() + ": kind " + quoted_value(kind->name()) +
                    " has no entry under \"kinds\"");
  Placement p;
  p.kind = kind;
  const double reach = ScreenBounds::reach;
  p.x = bounded(numbers[0], -reach * d.w, reach * d.w, where, "x");
  p.y = bounded(numbers[1], -reach * d.h, reach * d.h, where, "y");
  p.xscale = count > 2 ? numbers[2] : 1.0;
  p.yscale = count > 3 ? numbers[3] : p.xscale;
  p.depth = count > 4 ? numbers[4] : 0.0;
  check_scales(p, where, d);
  bounded(p.depth, -ScreenBounds::max_depth, ScreenBounds::max_depth, where, "depth");
  return p;
}

ScreenData parse_padded(const simdjson::padded_string& text, const std::string& file,
                        const Files& files, KindRegistry& kinds, ImageChecks checks,
                        const DesignFound& found, const FirstScreenFound& first_found) {
  simdjson::dom::parser parser;
  element data;
  if (const auto error = parser.parse(text).get(data)) {
    // The parser reports its own allocation failing as an error code, not as an exception.
    if (error == simdjson::MEMALLOC) throw std::bad_alloc();
    parse_json_text(std::string_view(text), file);  // throws with the line and column where it can
    // Valid JSON that simdjson cannot hold, such as an integer beyond 64 bits.
    throw LoadError(file + ": cannot be read: " + simdjson::error_message(error));
  }

  ScreenData out;
  const std::string design_where = file + ": design";
  const element design = field(data, "design", file);
  if (!design.is_object()) throw LoadError(file + ": field 'design' must be an object");
  // Every other bound is a multiple of the design size.
  out.width = number_field(design, "width", design_where, 1, ScreenBounds::max_design);
  out.height = number_field(design, "height", design_where, 1, ScreenBounds::max_design);
  const Design d{out.width, out.height};
  if (found) found(out.width, out.height);

  std::map<std::string, Picture, std::less<>> pictures;
  std::vector<ImageFile> images;
  for (auto [name, pic] : object_field(data, "pictures", file))
    pictures[std::string(name)] =
        parse_picture(pic, file + ": picture " + quoted_value(name), d, images);
  if (checks == ImageChecks::at_load) {
    const auto image_fault = first_failure(
        images.size(), [&](std::size_t i) { return image_file_fault(images[i], files); });
    if (!image_fault.empty()) throw LoadError(image_fault);
  }
  images.shrink_to_fit();
  out.images = std::move(images);

  // Every kind named here gets its picture, placed or not (some are created at run time).
  for (auto [key, pic] : object_field(data, "kinds", file)) {
    const std::string_view kind_name = key;  // a lambda takes no structured binding in clang 15
    const auto where = [&] { return file + ": kinds: " + quoted_value(kind_name); };
    const std::string name(checked_name(kind_name, where, "kind"));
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
      throw LoadError(where() + ": no picture named " + quoted_value(picture_name));
    kind->set_picture(it->second);
  }

  const array screen_entries = array_field(data, "screens", file);
  // Held for the app's whole run: each vector is made at its size once, not grown by doubling
  // (a third of the placements' memory was spare capacity).
  out.screens.reserve(screen_entries.size());
  std::size_t i = 0;
  for (element entry : screen_entries) {
    const std::string where = file + ": screen " + std::to_string(i++);
    Screen screen;
    screen.name = string_field(entry, "name", where);
    checked_name(screen.name, where, "name");
    const std::string swhere = file + ": screen " + quoted_value(screen.name);
    const array components = array_field(entry, "components", swhere);
    if (components.size() > ScreenBounds::max_components)
      throw LoadError(swhere + ": places " + std::to_string(components.size()) +
                      " components, more than the " + std::to_string(ScreenBounds::max_components) +
                      " a screen may have");
    screen.placements.reserve(components.size());
    std::size_t c = 0;
    for (element e : components)
      screen.placements.push_back(parse_placement(e, kinds, swhere, c++, d));
    if (out.screens.size() == 0 && first_found) first_found(screen);
    if (!out.screens.add(std::move(screen))) throw LoadError(swhere + ": the name stands twice");
  }
  return out;
}

}  // namespace

std::string image_file_fault(const ImageFile& f, const Files& files) {
  const std::string fault = picture_file_fault(files, f.image);
  return fault.empty() ? "" : f.where + ": image file " + quoted_value(f.image) + " " + fault;
}

namespace {

simdjson::padded_string padded_copy(std::string_view text) {
  const std::string_view json = without_bom(text);
  simdjson::padded_string padded(json);
  // The padded copy is empty when its buffer could not be had, which would read as a file
  // that ends too soon.
  if (padded.size() != json.size()) throw std::bad_alloc();
  return padded;
}

}  // namespace

ScreenData parse_screen_data(std::string_view text, const std::string& file, const Files& files,
                             KindRegistry& kinds) {
  return parse_padded(padded_copy(text), file, files, kinds, ImageChecks::at_load, {}, {});
}

ScreenData load_screen_data(const Files& files, std::string_view path, KindRegistry& kinds,
                            ImageChecks checks, const DesignFound& found,
                            const FirstScreenFound& first_found) {
  return parse_padded(padded_copy(read_data_file(files, path)), files.name(path), files, kinds,
                      checks, found, first_found);
}

}  // namespace wg
