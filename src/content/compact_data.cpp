#include "content/compact_data.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "compact_data_generated.h"
#include "content/load_error.hpp"
#include "content/shown.hpp"
#include "runtime/kind.hpp"

namespace wg {

namespace {

namespace fb = flatbuffers;

std::string text(const fb::String* s) {
  return s ? s->str() : std::string();
}

template <typename T>
const T& need(const T* p, const std::string& file, const char* what) {
  if (!p) throw LoadError(file + ": holds no " + what);
  return *p;
}

// Entries of an optional vector: none when it is absent.
template <typename T>
std::size_t count(const fb::Vector<T>* v) {
  return v ? v->size() : 0;
}

// `v` within [lo, hi] and finite, else a LoadError naming `where()` and `what`.
template <typename Where>
double bounded(double v, double lo, double hi, const Where& where, const char* what) {
  if (std::isfinite(v) && v >= lo && v <= hi) return v;
  throw LoadError(where() + ": " + what + " must be a number from " + number_text(lo) + " to " +
                  number_text(hi) + " (it is " + number_text(v) + ")");
}

// A kind's or a screen's name as the JSON loader takes it: printable ASCII, bounded.
template <typename Where>
std::string checked_name(const fb::String* s, const Where& where, const char* what) {
  std::string name = text(s);
  const bool printable = std::all_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
  });
  if (name.empty() || name.size() > ScreenBounds::max_name || !printable)
    throw LoadError(where() + ": " + what + " " + quoted_value(name) + " is not a name");
  return name;
}

bool inside_assets(const std::string& image) {
  return !image.empty() && image.front() != '/' && image.find("..") == std::string::npos;
}

struct Design {
  double w, h;
};

Layer read_layer(const compact::Layer& c, const std::string& where, Design d) {
  const auto at = [&] { return where; };
  Layer l;
  const double k = ScreenBounds::drawn;
  const double most = k * std::max(d.w, d.h);
  l.x = bounded(c.x(), -k * d.w, k * d.w, at, "x");
  l.y = bounded(c.y(), -k * d.h, k * d.h, at, "y");
  l.w = bounded(c.w(), 0, k * d.w, at, "w");
  l.h = bounded(c.h(), 0, k * d.h, at, "h");
  l.radius = bounded(c.radius(), 0, most, at, "radius");
  l.stroke_width = bounded(c.stroke_width(), 0, most, at, "stroke_width");
  l.fill = c.fill();
  l.stroke = c.stroke();
  switch (c.type()) {
    case compact::LayerType::image:
      l.type = Layer::Type::image;
      l.image = text(c.image());
      if (!inside_assets(l.image))
        throw LoadError(where + ": image " + quoted_value(l.image) +
                        " must be a path inside the assets");
      break;
    case compact::LayerType::round_rect:
      l.type = Layer::Type::round_rect;
      break;
    case compact::LayerType::ellipse:
      l.type = Layer::Type::ellipse;
      break;
    case compact::LayerType::glyph:
      l.type = Layer::Type::glyph;
      l.text = text(c.text());
      if (l.text.empty() || l.text.size() > ScreenBounds::max_glyph_text)
        throw LoadError(where + ": text " + quoted_value(l.text) + " must hold 1 to " +
                        std::to_string(ScreenBounds::max_glyph_text) + " bytes");
      break;
    default:
      throw LoadError(where + ": unknown layer type " + std::to_string(static_cast<int>(c.type())));
  }
  return l;
}

Picture read_picture(const compact::Kind& c, const std::string& where, Design d) {
  const auto at = [&] { return where; };
  const double k = ScreenBounds::drawn;
  Picture p;
  p.w = bounded(c.w(), 0, k * d.w, at, "w");
  p.h = bounded(c.h(), 0, k * d.h, at, "h");
  p.ox = bounded(c.ox(), -k * d.w, k * d.w, at, "ox");
  p.oy = bounded(c.oy(), -k * d.h, k * d.h, at, "oy");
  if (count(c.layers()) > ScreenBounds::max_layers)
    throw LoadError(where + ": holds " + std::to_string(count(c.layers())) + " layers, more than " +
                    std::to_string(ScreenBounds::max_layers));
  // At its size once: grown a layer at a time, 600 kinds would leave a freed block each.
  p.layers.reserve(count(c.layers()));
  if (c.layers())
    for (fb::uoffset_t i = 0; i < c.layers()->size(); ++i)
      p.layers.push_back(read_layer(*c.layers()->Get(i), where + " layer " + std::to_string(i), d));
  return p;
}

// The widest and the highest a picture draws anything at scale 1.
Design extent(const Picture& p) {
  Design e{p.w, p.h};
  for (const Layer& l : p.layers) e = {std::max(e.w, l.w), std::max(e.h, l.h)};
  return e;
}

// A placed kind: its kind and the extent of its picture, for the placements' checks.
struct PlacedKind {
  const Kind* kind;
  Design extent;
};

// A spot's numbers, each index checked against the numbers the buffer holds.
template <typename Where>
Placement spot_numbers(const compact::Spot& s, const fb::Vector<double>* numbers,
                       const Where& where) {
  const std::size_t n = count(numbers);
  const std::uint16_t at[] = {s.x(), s.y(), s.xscale(), s.yscale(), s.depth()};
  if (*std::max_element(std::begin(at), std::end(at)) >= n)
    for (const std::uint16_t i : at)
      if (i >= n)
        throw LoadError(where() + ": number " + std::to_string(i) + " of " + std::to_string(n));
  return {nullptr,
          numbers->Get(at[0]),
          numbers->Get(at[1]),
          numbers->Get(at[2]),
          numbers->Get(at[3]),
          numbers->Get(at[4])};
}

template <typename Where>
Placement read_placement(const Placement& s, const PlacedKind& k, const Where& where, Design d) {
  Placement p;
  p.kind = k.kind;
  const double reach = ScreenBounds::reach, most = ScreenBounds::max_scale;
  p.x = bounded(s.x, -reach * d.w, reach * d.w, where, "x");
  p.y = bounded(s.y, -reach * d.h, reach * d.h, where, "y");
  p.xscale = bounded(s.xscale, -most, most, where, "xscale");
  p.yscale = bounded(s.yscale, -most, most, where, "yscale");
  p.depth = bounded(s.depth, -ScreenBounds::max_depth, ScreenBounds::max_depth, where, "depth");
  const double limit = ScreenBounds::drawn;
  if (k.extent.w * std::abs(p.xscale) > limit * d.w ||
      k.extent.h * std::abs(p.yscale) > limit * d.h)
    throw LoadError(where() + ": its picture is drawn more than " + number_text(limit) +
                    " times the design size");
  return p;
}

}  // namespace

CompactData::CompactData(std::string bytes, std::string file)
    : bytes_(std::move(bytes)), file_(std::move(file)) {
  const auto* buf = reinterpret_cast<const std::uint8_t*>(bytes_.data());
  fb::Verifier verifier(buf, bytes_.size());
  if (!compact::VerifySizePrefixedDataBuffer(verifier))
    throw LoadError(file_ +
                    ": is not a whole file of the compact data (cut or corrupt); the build "
                    "makes it again from the JSON files");
  data_ = compact::GetSizePrefixedData(buf);
}

Settings CompactData::settings() const {
  const compact::Settings& s = need(data_->settings(), file_, "settings");
  return {text(s.store_url()), text(s.banner_id()), text(s.interstitial_id())};
}

Menus CompactData::menus() const {
  Menus m;
  m.intro = text(data_->intro());
  if (data_->categories())
    for (const fb::String* c : *data_->categories()) m.categories.push_back(text(c));
  if (data_->menus())
    for (const compact::Menu* c : *data_->menus()) {
      Menu menu;
      menu.screen = text(c->screen());
      if (c->entries())
        for (const compact::MenuEntry* e : *c->entries())
          menu.entries.push_back({text(e->entry()), text(e->target())});
      m.menus.push_back(std::move(menu));
    }
  return m;
}

LearnContent CompactData::learn() const {
  std::map<std::string, std::string> card_sounds;
  if (data_->card_sounds())
    for (const compact::CardSound* c : *data_->card_sounds())
      card_sounds[text(c->word())] = text(c->sound());
  std::vector<LearnCategory> categories;
  if (data_->learn_categories())
    for (const compact::LearnCategory* c : *data_->learn_categories()) {
      LearnCategory cat{text(c->name()), text(c->close()), {}};
      if (c->groups())
        for (const fb::String* g : *c->groups()) cat.groups.push_back(text(g));
      categories.push_back(std::move(cat));
    }
  std::vector<LearnScreen> screens;
  screens.reserve(count(data_->learn_screens()));
  if (data_->learn_screens())
    for (const compact::LearnScreen* r : *data_->learn_screens()) {
      const double scale = r->target_scale();
      if (!(scale > 0 && scale <= 1))
        throw LoadError(file_ + ": learn screen " + quoted_value(text(r->screen())) +
                        ": target_scale must lie in (0, 1]");
      screens.push_back({text(r->screen()), text(r->word()), text(r->sound()), text(r->category()),
                         text(r->group()), scale});
    }
  return LearnContent::from_rows(std::move(card_sounds), std::move(categories), std::move(screens),
                                 file_);
}

std::vector<Placement> CompactPlacements::of(std::size_t screen) const {
  std::vector<Placement> out;
  out.reserve(starts_[screen + 1] - starts_[screen]);
  for (std::uint32_t i = starts_[screen]; i < starts_[screen + 1]; ++i) {
    const Spot& s = spots_[refs_[i].spot];
    out.push_back({kinds_[refs_[i].kind], numbers_[s.x], numbers_[s.y], numbers_[s.xscale],
                   numbers_[s.yscale], numbers_[s.depth]});
  }
  return out;
}

ScreenData CompactData::screen_data(KindRegistry& kinds, const std::string& screens_file,
                                    const DesignFound& found, const FirstScreenFound& first_found,
                                    bool placements_when_asked) const {
  ScreenData out;
  const auto design = [&] { return file_ + ": design"; };
  out.width = bounded(data_->design_width(), 1, ScreenBounds::max_design, design, "width");
  out.height = bounded(data_->design_height(), 1, ScreenBounds::max_design, design, "height");
  const Design d{out.width, out.height};
  if (found) found(out.width, out.height);

  std::vector<PlacedKind> placed;
  placed.reserve(count(data_->kinds()));
  if (data_->kinds())
    for (const compact::Kind* c : *data_->kinds()) {
      const auto entry = [&] { return file_ + ": kind " + std::to_string(placed.size()); };
      const std::string name = checked_name(c->name(), entry, "name");
      const std::string where = file_ + ": kind " + quoted_value(name);
      std::string error;
      Kind* kind = kinds.get(name, &error);
      if (!kind) throw LoadError(where + ": " + error);
      kind->set_picture(read_picture(*c, where, d));
      placed.push_back({kind, extent(kind->picture())});
    }

  out.images.reserve(count(data_->images()));
  if (data_->images())
    for (const compact::ImageFile* f : *data_->images()) {
      ImageFile image{screens_file + ": " + text(f->entry()), text(f->image())};
      if (!inside_assets(image.image))
        throw LoadError(file_ + ": image " + quoted_value(image.image) +
                        " must be a path inside the assets");
      out.images.push_back(std::move(image));
    }

  const auto* spots = data_->spots();
  const auto* numbers = data_->numbers();
  const auto& screens = need(data_->screens(), file_, "screens");
  out.screens.reserve(screens.size());
  std::shared_ptr<CompactPlacements> when_asked;
  if (placements_when_asked) {
    when_asked = std::make_shared<CompactPlacements>();
    // At most the buffer's own count of them, which the verifier found within it.
    std::size_t refs = 0;
    for (const compact::Screen* entry : screens) refs += count(entry->placements());
    when_asked->refs_.reserve(refs);
    when_asked->starts_.reserve(screens.size() + 1);
    when_asked->starts_.push_back(0);
  }
  for (fb::uoffset_t i = 0; i < screens.size(); ++i) {
    const compact::Screen& entry = *screens.Get(i);
    Screen screen;
    screen.name = checked_name(
        entry.name(), [&] { return file_ + ": screen " + std::to_string(i); }, "name");
    const std::string swhere = file_ + ": screen " + quoted_value(screen.name);
    const std::size_t n = count(entry.placements());
    if (n > ScreenBounds::max_components)
      throw LoadError(swhere + ": places " + std::to_string(n) + " components, more than the " +
                      std::to_string(ScreenBounds::max_components) + " a screen may have");
    // Made only to be checked where the screens make theirs when asked, but for the first
    // screen's, which `first_found` is told.
    const bool keep = !when_asked || out.screens.size() == 0;
    if (keep) screen.placements.reserve(n);
    for (std::size_t c = 0; c < n; ++c) {
      const compact::Placement& p = *entry.placements()->Get(static_cast<fb::uoffset_t>(c));
      const auto where = [&] { return swhere + " component " + std::to_string(c); };
      if (p.kind() >= placed.size())
        throw LoadError(where() + ": kind " + std::to_string(p.kind()) + " of " +
                        std::to_string(placed.size()));
      if (p.spot() >= count(spots))
        throw LoadError(where() + ": place " + std::to_string(p.spot()) + " of " +
                        std::to_string(count(spots)));
      const Placement made = read_placement(spot_numbers(*spots->Get(p.spot()), numbers, where),
                                            placed[p.kind()], where, d);
      if (keep) screen.placements.push_back(made);
    }
    if (when_asked) {
      // Checked above, every one: the copy's indices and numbers need no look again.
      CompactPlacements& c = *when_asked;
      for (std::size_t k = 0; k < n; ++k) {
        const compact::Placement& p = *entry.placements()->Get(static_cast<fb::uoffset_t>(k));
        c.refs_.push_back({p.kind(), p.spot()});
      }
      c.starts_.push_back(static_cast<std::uint32_t>(c.refs_.size()));
    }
    if (out.screens.size() == 0 && first_found) first_found(screen);
    if (!out.screens.add(std::move(screen))) throw LoadError(swhere + ": the name stands twice");
  }
  if (when_asked) {
    CompactPlacements& c = *when_asked;
    c.kinds_.reserve(placed.size());
    for (const PlacedKind& k : placed) c.kinds_.push_back(k.kind);
    // Only the spots placed are looked at above: each index of the others is checked here, so
    // that the copy needs no look again.
    c.spots_.reserve(count(spots));
    if (spots)
      for (fb::uoffset_t i = 0; i < spots->size(); ++i) {
        const compact::Spot& s = *spots->Get(i);
        spot_numbers(s, numbers, [&] { return file_ + ": place " + std::to_string(i); });
        c.spots_.push_back({s.x(), s.y(), s.xscale(), s.yscale(), s.depth()});
      }
    if (numbers) c.numbers_.assign(numbers->begin(), numbers->end());
    out.screens.make_placements_when_asked(
        [when_asked](std::size_t i) { return when_asked->of(i); });
  }
  return out;
}

}  // namespace wg
