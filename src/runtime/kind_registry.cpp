#include "runtime/kind_registry.hpp"

namespace wg {

void KindRegistry::define(const std::string& family, const std::string& extends, Maker maker) {
  families_[family] = Family{extends, std::move(maker)};
}

Kind* KindRegistry::get(std::string_view name, std::string* error) {
  auto found = kinds_.find(std::string(name));
  if (found != kinds_.end()) return found->second.get();

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t colon = name.find(':', start);
    parts.emplace_back(name.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  auto family = families_.find(parts.front());
  if (family == families_.end()) {
    if (error) *error = "unknown kind '" + std::string(name) + "'";
    return nullptr;
  }
  std::vector<std::string> params(parts.begin() + 1, parts.end());
  Made made = family->second.maker(params);
  if (!made.factory) {
    if (error) *error = "bad kind '" + std::string(name) + "': " + made.error;
    return nullptr;
  }
  const Kind* base = nullptr;
  if (!family->second.extends.empty()) {
    base = get(family->second.extends, error);
    if (!base) return nullptr;
  }
  auto kind =
      std::make_unique<Kind>(std::string(name), parts.front(), base, std::move(made.factory));
  Kind* raw = kind.get();
  kinds_.emplace(std::string(name), std::move(kind));
  return raw;
}

}  // namespace wg
