#include "content/settings.hpp"

#include <cstdio>
#include <string_view>

#include "content/json_file.hpp"

namespace wg {

namespace {

// The longest store address taken: store pages need a hundred characters or so, and every
// browser opens 2048.
constexpr std::size_t max_store_url = 2048;

// What is wrong with a store address, or nothing. It is handed to the system's opener, so it
// must be an https page on a named host, without credentials to leak, and plain printable
// ASCII (an international name in its punycode form), so that nothing in it can show other
// than it reads (U+202E, U+00A0) or be taken as a line's end (U+0085).
std::string store_url_fault(std::string_view url) {
  const std::string_view scheme = "https://";
  if (url.substr(0, scheme.size()) != scheme) return "it does not start with https://";
  if (url.size() > max_store_url)
    return std::to_string(url.size()) + " characters, more than " + std::to_string(max_store_url);
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= ' ' || c >= 0x7f || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", c);
      return "byte " + std::to_string(i) + " (" + hex + ") is no printable ASCII character" +
             (c == ' ' ? " but a space" : "");
    }
  }
  const std::string_view authority =
      url.substr(scheme.size(), url.find_first_of("/?#", scheme.size()) - scheme.size());
  if (authority.find('@') != std::string_view::npos) return "it names a user or password";
  // A store page is on a named host; an address in brackets, or none, is refused.
  const std::string_view host = authority.substr(0, authority.find(':'));
  const std::string_view port = authority.substr(host.size());
  if (host.empty()) return "it names no host";
  if (host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.") !=
          std::string_view::npos ||
      host.front() == '.' || host.front() == '-')
    return "its host '" + std::string(host) + "' is not a name of letters, digits, '-' and '.'";
  if (!port.empty()) {
    const std::string_view digits = port.substr(1);
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoul(std::string(digits)) - 1 > 65534)
      return "its port '" + std::string(port) + "' is not a number from 1 to 65535";
  }
  return "";
}

}  // namespace

Settings Settings::parse(const std::string& text, const std::string& file) {
  const auto data = parse_json_text(text, file);
  Settings s;
  s.store_url = string_field(data, "store_url", file);
  s.banner_id = string_field(data, "banner_id", file);
  s.interstitial_id = string_field(data, "interstitial_id", file);
  if (const std::string fault = store_url_fault(s.store_url); !fault.empty())
    throw LoadError(file + ": setting 'store_url' must be an https address: " + fault);
  return s;
}

Settings Settings::load(const Files& files, std::string_view path) {
  return parse(read_data_file(files, path), files.name(path));
}

}  // namespace wg
