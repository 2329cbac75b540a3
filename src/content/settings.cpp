#include "content/settings.hpp"

#include "content/json_file.hpp"

namespace wg {

Settings Settings::parse(const std::string& text, const std::string& file) {
  const auto data = parse_json_text(text, file);
  Settings s;
  s.store_url = string_field(data, "store_url", file);
  s.banner_id = string_field(data, "banner_id", file);
  s.interstitial_id = string_field(data, "interstitial_id", file);
  const std::string scheme = "https://";
  bool ok =
      s.store_url.size() > scheme.size() && s.store_url.compare(0, scheme.size(), scheme) == 0;
  for (char c : s.store_url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\' || c == 0x7f) ok = false;
  }
  if (!ok) throw LoadError(file + ": setting 'store_url' must be an https address");
  return s;
}

Settings Settings::load(const Files& files, std::string_view path) {
  return parse(read_data_file(files, path), files.name(path));
}

}  // namespace wg
