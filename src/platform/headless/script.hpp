// The scenario runner's script: one event per line, "FRAME VERB ARGS".
#pragma once

#include <charconv>
#include <cstddef>
#include <istream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace wg {

// The last frame a run may reach, by --frames or a script line: some 46 hours at 60 frames a
// second, far beyond any scenario, and far from the end of a long, so counting frames cannot
// overflow.
inline constexpr long max_frame = 10'000'000;
// The most a script may hold, so that reading one (standard input fed from /dev/zero, say) has
// a bound.
inline constexpr std::size_t max_script_bytes = std::size_t{16} << 20;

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

// Parses a whole script; throws std::runtime_error "line N: reason" at the first bad line, or
// one that names the bound when the stream holds more than max_script_bytes or cannot be read.
std::vector<ScriptEvent> parse_script(std::istream& in);

}  // namespace wg
