#include "content/svg_size.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace wg {

namespace {

// The value of attribute `name` in the element text `tag`, or nothing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A whole attribute name: preceded by a space, followed by '=' and a quote.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i];
    const std::size_t end = tag.find(quote, i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// Parses a number at the front of `text`, skipping leading spaces and commas; advances it.
std::optional<double> number(std::string_view& text) {
  std::size_t i = 0;
  while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
    ++i;
#ifdef __cpp_lib_to_chars
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (ec != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return v;
#else
  // A C++ library without from_chars for floating point (Emscripten's): strtod on the number's
  // characters, in the C locale that such a build always runs in. A leading '+' and a value out
  // of range are refused, as from_chars refuses them; "inf" and "nan" are no sizes either.
  std::size_t j = i;
  while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                             std::string_view(".eE+-").find(text[j]) != std::string_view::npos))
    ++j;
  if (j == i || text[i] == '+') return std::nullopt;
  const std::string token(text.substr(i, j - i));
  char* stop = nullptr;
  errno = 0;
  const double v = std::strtod(token.c_str(), &stop);
  if (stop == token.c_str() || errno == ERANGE) return std::nullopt;
  text.remove_prefix(i + static_cast<std::size_t>(stop - token.c_str()));
  return v;
#endif
}

// A length that is a plain number or in px.
std::optional<double> length(std::string_view text) {
  const auto v = number(text);
  if (!v || !(*v > 0)) return std::nullopt;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (!text.empty() && text != "px") return std::nullopt;
  return v;
}

}  // namespace

std::optional<SvgSize> svg_tag_size(std::string_view tag) {
  const auto w = attribute(tag, "width"), h = attribute(tag, "height");
  if (w && h) {
    const auto wl = length(*w), hl = length(*h);
    if (wl && hl) return SvgSize{*wl, *hl};
    return std::nullopt;
  }
  if (w || h) return std::nullopt;
  if (const auto box = attribute(tag, "viewBox")) {
    std::string_view rest = *box;
    const auto x = number(rest), y = number(rest), bw = number(rest), bh = number(rest);
    if (x && y && bw && bh && *bw > 0 && *bh > 0) return SvgSize{*bw, *bh};
  }
  return std::nullopt;
}

std::optional<SvgSize> svg_declared_size(std::string_view text) {
  // The root element where it stands; else the first <svg tag in the text, as before a
  // rasteriser that reads the file whole finds it.
  if (const SvgRoot root = svg_root(text); root.status == SvgRoot::Status::found)
    return svg_tag_size(root.tag);
  std::size_t open = text.find("<svg");
  while (open != std::string_view::npos && open + 4 < text.size() &&
         !std::isspace(static_cast<unsigned char>(text[open + 4])))
    open = text.find("<svg", open + 4);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  return svg_tag_size(text.substr(open + 4, close - open - 4));
}

SvgRoot svg_root(std::string_view text) {
  constexpr std::string_view bom = "\xef\xbb\xbf";
  std::size_t at = text.substr(0, bom.size()) == bom ? bom.size() : 0;
  // Skips to just after `end`, found from `from` on; false when the text ends first.
  const auto skip_past = [&](std::string_view end, std::size_t from) {
    const std::size_t found = text.find(end, from);
    if (found == std::string_view::npos) return false;
    at = found + end.size();
    return true;
  };
  const auto starts = [&](std::string_view s) { return text.substr(at, s.size()) == s; };
  // Whether the text ends within what may be the start of `s`, so that it cannot tell.
  const auto cut_in = [&](std::string_view s) {
    const std::string_view rest = text.substr(at);
    return rest.size() < s.size() && s.substr(0, rest.size()) == rest;
  };
  const SvgRoot more{SvgRoot::Status::needs_more, {}};
  for (;;) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at == text.size()) return more;
    if (text[at] != '<') return {};
    if (cut_in("<!--") || cut_in("<!DOCTYPE") || cut_in("<svg ")) return more;
    if (starts("<?")) {
      if (!skip_past("?>", at + 2)) return more;
    } else if (starts("<!--")) {
      if (!skip_past("-->", at + 4)) return more;
    } else if (starts("<!DOCTYPE")) {
      // Up to its closing '>', past an internal subset in brackets.
      const std::size_t end = text.find_first_of("[>", at);
      if (end == std::string_view::npos) return more;
      if (text[end] == '[' ? !skip_past("]", end) || !skip_past(">", at) : !skip_past(">", end))
        return more;
    } else {
      break;
    }
  }
  if (!starts("<svg")) return {};
  const std::size_t name_end = at + 4;
  if (name_end == text.size()) return more;
  const char after = text[name_end];
  if (!std::isspace(static_cast<unsigned char>(after)) && after != '>' && after != '/') return {};
  // The tag ends at the first '>' outside a quoted attribute value.
  char quote = 0;
  for (std::size_t i = name_end; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return {SvgRoot::Status::found, text.substr(name_end, i - name_end)};
    }
  }
  return more;
}

}  // namespace wg
