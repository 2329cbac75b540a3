#include "content/shown.hpp"

#include <cstdio>

namespace wg {

namespace {

void append_escaped(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 0xf];
    }
  }
}

std::string length(std::size_t bytes) {
  return " (" + std::to_string(bytes) + " bytes)";
}

}  // namespace

std::string shown(std::string_view text, std::size_t keep) {
  std::string out;
  append_escaped(out, text.substr(0, keep));
  if (text.size() > keep) out += "..." + length(text.size());
  return out;
}

std::string quoted_value(std::string_view text) {
  constexpr std::size_t keep = 60;
  std::string out = "'";
  append_escaped(out, text.substr(0, keep));
  if (text.size() <= keep) return out + "'";
  return out + "...'" + length(text.size());
}

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace wg
