#include "builder.hpp"

#include <cmath>
#include <stdexcept>

namespace wg::gen {

namespace {

nlohmann::ordered_json num(double v) {
  if (std::floor(v) == v && std::fabs(v) < 1e9) return static_cast<long long>(v);
  return v;
}

}  // namespace

void Builder::picture(const std::string& name, nlohmann::ordered_json pic) {
  pictures_[name] = std::move(pic);
}

void Builder::kind(const std::string& kind, const std::string& picture) {
  if (!picture.empty() && !pictures_.count(picture))
    throw std::runtime_error("kind '" + kind + "' shows unknown picture '" + picture + "'");
  kinds_[kind] = picture;
}

void Builder::screen(const std::string& name, std::vector<Comp> comps) {
  for (const auto& c : comps) {
    if (!kinds_.count(c.kind))
      throw std::runtime_error("screen '" + name + "': kind '" + c.kind + "' has no picture entry");
  }
  screens_.emplace_back(name, std::move(comps));
}

nlohmann::ordered_json Builder::image(const std::string& file, double x, double y, double w,
                                      double h) {
  if (!allow_missing_ && !files_.ends(file, 0, 0))
    throw std::runtime_error("image file '" + file + "' is missing below " +
                             files_.root().string());
  return {{"type", "image"}, {"image", file}, {"x", num(x)},
          {"y", num(y)},     {"w", num(w)},   {"h", num(h)}};
}

void Builder::write(std::ostream& out) const {
  out << "{\n\"design\": "
      << nlohmann::ordered_json{{"width", num(width_)}, {"height", num(height_)}}.dump()
      << ",\n\"pictures\": {\n";
  bool first = true;
  for (const auto& [name, pic] : pictures_) {
    out << (first ? "" : ",\n") << nlohmann::json(name).dump() << ": " << pic.dump();
    first = false;
  }
  out << "\n},\n\"kinds\": {\n";
  first = true;
  for (const auto& [kind, pic] : kinds_) {
    out << (first ? "" : ",\n") << nlohmann::json(kind).dump() << ": "
        << (pic.empty() ? std::string("null") : nlohmann::json(pic).dump());
    first = false;
  }
  out << "\n},\n\"screens\": [\n";
  for (std::size_t i = 0; i < screens_.size(); ++i) {
    out << "{\"name\": " << nlohmann::json(screens_[i].first).dump() << ", \"components\": [";
    const auto& comps = screens_[i].second;
    for (std::size_t c = 0; c < comps.size(); ++c) {
      const Comp& k = comps[c];
      nlohmann::ordered_json e = nlohmann::ordered_json::array({k.kind, num(k.x), num(k.y)});
      if (k.xscale != 1 || k.yscale != 1 || k.depth != 0) {
        e.push_back(num(k.xscale));
        e.push_back(num(k.yscale));
        if (k.depth != 0) e.push_back(num(k.depth));
      }
      out << (c ? ",\n  " : "\n  ") << e.dump();
    }
    out << "\n]}" << (i + 1 < screens_.size() ? ",\n" : "\n");
  }
  out << "]\n}\n";
}

}  // namespace wg::gen
