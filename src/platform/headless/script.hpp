// The scenario runner's script: one event per line, "FRAME VERB ARGS".
#pragma once

#include <charconv>
#include <istream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace wg {

struct ScriptEvent {
  enum class Verb { press, move, release, tap, notify, ad_loaded, dump };
  int line = 0;
  long frame = 0;
  Verb verb = Verb::dump;
  // Pointer verbs: either a point or a pattern with an index.
  bool at_component = false;
  double x = 0, y = 0;
  std::string pattern;
  int nth = 0;
  nlohmann::json map;   // notify
  bool loaded = false;  // ad-loaded
};

// A whole command-line number; throws std::runtime_error naming the flag otherwise.
template <typename T>
T parse_whole_number(const std::string& flag, const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error(flag + " needs a whole number, not '" + text + "'");
  return v;
}

// Parses a whole script; throws std::runtime_error "line N: reason" at the first bad line.
std::vector<ScriptEvent> parse_script(std::istream& in);

}  // namespace wg
