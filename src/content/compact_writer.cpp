// Writes the compact form of the data from what the JSON loaders read (compact_data.hpp).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "compact_data_generated.h"
#include "content/compact_data.hpp"
#include "content/load_error.hpp"
#include "content/shown.hpp"
#include "runtime/kind.hpp"

namespace wg {

namespace {

namespace fb = flatbuffers;

constexpr std::size_t most_indexed = 65535;  // kinds, spots and numbers are counted in 16 bits

fb::Offset<fb::String> text(fb::FlatBufferBuilder& b, const std::string& s) {
  return s.empty() ? 0 : b.CreateSharedString(s);
}

fb::Offset<compact::Kind> kind_entry(fb::FlatBufferBuilder& b, const Kind& kind) {
  const Picture& p = kind.picture();
  std::vector<fb::Offset<compact::Layer>> layers;
  for (const Layer& l : p.layers)
    layers.push_back(compact::CreateLayer(b, static_cast<compact::LayerType>(l.type),
                                          text(b, l.image), text(b, l.text), l.fill, l.stroke,
                                          l.stroke_width, l.x, l.y, l.w, l.h, l.radius));
  return compact::CreateKind(b, b.CreateString(kind.name()), p.w, p.h, p.ox, p.oy,
                             layers.empty() ? 0 : b.CreateVector(layers));
}

fb::Offset<fb::Vector<fb::Offset<fb::String>>> strings(fb::FlatBufferBuilder& b,
                                                       const std::vector<std::string>& v) {
  std::vector<fb::Offset<fb::String>> out;
  for (const std::string& s : v) out.push_back(b.CreateSharedString(s));
  return b.CreateVector(out);
}

fb::Offset<compact::Menu> menu_entry(fb::FlatBufferBuilder& b, const Menu& m) {
  std::vector<fb::Offset<compact::MenuEntry>> entries;
  for (const MenuEntry& e : m.entries)
    entries.push_back(
        compact::CreateMenuEntry(b, b.CreateSharedString(e.entry), b.CreateSharedString(e.target)));
  return compact::CreateMenu(b, b.CreateSharedString(m.screen), b.CreateVector(entries));
}

// The kinds with a picture, by name so that the buffer is the same at every build.
std::vector<const Kind*> pictured_kinds(const KindRegistry& kinds) {
  std::vector<const Kind*> out;
  for (const auto& [name, kind] : kinds.made())
    if (kind->has_picture()) out.push_back(kind.get());
  std::sort(out.begin(), out.end(),
            [](const Kind* a, const Kind* b) { return a->name() < b->name(); });
  if (out.size() > most_indexed)
    throw LoadError("the compact form holds at most " + std::to_string(most_indexed) +
                    " kinds with a picture (there are " + std::to_string(out.size()) + ")");
  return out;
}

// Each distinct place of a component once, in the order first placed, its numbers each
// distinct one once.
class Spots {
 public:
  std::uint16_t index(const Placement& p) {
    const std::array<std::uint64_t, 5> key{bits(p.x), bits(p.y), bits(p.xscale), bits(p.yscale),
                                           bits(p.depth)};
    const auto [it, added] = index_.emplace(key, spots_.size());
    if (added) {
      if (spots_.size() == most_indexed)
        throw LoadError("the compact form holds at most " + std::to_string(most_indexed) +
                        " distinct places of components");
      spots_.emplace_back(number(p.x), number(p.y), number(p.xscale), number(p.yscale),
                          number(p.depth));
    }
    return static_cast<std::uint16_t>(it->second);
  }
  const std::vector<compact::Spot>& all() const { return spots_; }
  const std::vector<double>& numbers() const { return numbers_; }

 private:
  static std::uint64_t bits(double v) {
    std::uint64_t b;  // std::bit_cast, which the browser build's library lacks
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  std::uint16_t number(double v) {
    const auto [it, added] = number_index_.emplace(bits(v), numbers_.size());
    if (added) {
      if (numbers_.size() == most_indexed)
        throw LoadError("the compact form holds at most " + std::to_string(most_indexed) +
                        " distinct numbers in the places of components");
      numbers_.push_back(v);
    }
    return static_cast<std::uint16_t>(it->second);
  }
  std::map<std::array<std::uint64_t, 5>, std::size_t> index_;
  std::map<std::uint64_t, std::size_t> number_index_;
  std::vector<compact::Spot> spots_;
  std::vector<double> numbers_;
};

}  // namespace

std::string write_compact_data(const CompactSource& s) {
  fb::FlatBufferBuilder b(1 << 20);

  const auto settings = compact::CreateSettings(b, b.CreateString(s.settings.store_url),
                                                b.CreateString(s.settings.banner_id),
                                                b.CreateString(s.settings.interstitial_id));
  std::vector<fb::Offset<compact::Menu>> menus;
  for (const Menu& m : s.menus.menus) menus.push_back(menu_entry(b, m));

  std::vector<fb::Offset<compact::CardSound>> card_sounds;
  for (const auto& [word, sound] : s.learn.card_sounds())
    card_sounds.push_back(
        compact::CreateCardSound(b, b.CreateSharedString(word), b.CreateSharedString(sound)));
  std::vector<fb::Offset<compact::LearnCategory>> categories;
  for (const LearnCategory& c : s.learn.categories())
    categories.push_back(compact::CreateLearnCategory(
        b, b.CreateSharedString(c.name), b.CreateSharedString(c.close), strings(b, c.groups)));
  std::vector<fb::Offset<compact::LearnScreen>> learn_screens;
  for (const LearnScreen& r : s.learn.screens())
    learn_screens.push_back(
        compact::CreateLearnScreen(b, b.CreateSharedString(r.screen), b.CreateSharedString(r.word),
                                   b.CreateSharedString(r.sound), b.CreateSharedString(r.category),
                                   b.CreateSharedString(r.group), r.target_scale));

  const std::vector<const Kind*> kinds = pictured_kinds(s.kinds);
  std::unordered_map<const Kind*, std::uint16_t> kind_index;
  std::vector<fb::Offset<compact::Kind>> kind_entries;
  for (const Kind* k : kinds) {
    kind_index[k] = static_cast<std::uint16_t>(kind_entries.size());
    kind_entries.push_back(kind_entry(b, *k));
  }

  const std::string prefix = s.screens_file + ": ";
  std::vector<fb::Offset<compact::ImageFile>> images;
  for (const ImageFile& f : s.screen_data.images) {
    if (f.where.rfind(prefix, 0) != 0)
      throw LoadError(f.where + ": an image's entry must be one of " + s.screens_file);
    images.push_back(compact::CreateImageFile(b, b.CreateString(f.where.substr(prefix.size())),
                                              b.CreateSharedString(f.image)));
  }

  Spots spots;
  std::vector<fb::Offset<compact::Screen>> screens;
  for (const Screen& screen : s.screen_data.screens.all()) {
    std::vector<compact::Placement> placements;
    for (const Placement& p : screen.placements)
      placements.emplace_back(kind_index.at(p.kind), spots.index(p));
    screens.push_back(
        compact::CreateScreen(b, b.CreateString(screen.name), b.CreateVectorOfStructs(placements)));
  }

  const auto data = compact::CreateData(
      b, settings, b.CreateSharedString(s.menus.intro), strings(b, s.menus.categories),
      b.CreateVector(menus), b.CreateVector(card_sounds), b.CreateVector(categories),
      b.CreateVector(learn_screens), s.screen_data.width, s.screen_data.height,
      b.CreateVector(kind_entries), b.CreateVector(images), b.CreateVectorOfStructs(spots.all()),
      b.CreateVector(screens), b.CreateVector(spots.numbers()));
  compact::FinishSizePrefixedDataBuffer(b, data);
  return std::string(reinterpret_cast<const char*>(b.GetBufferPointer()), b.GetSize());
}

}  // namespace wg
