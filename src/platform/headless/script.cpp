#include "platform/headless/script.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace wg {

namespace {

constexpr int max_notify_depth = 64;

[[noreturn]] void fail(int line, const std::string& why) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

// The whole stream, read in pieces so that no more than the bound (and one piece) is ever held.
std::string read_bounded(std::istream& in) {
  std::string text;
  char piece[1 << 16];
  while (in) {
    in.read(piece, sizeof piece);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > max_script_bytes - text.size())
      throw std::runtime_error("the script holds more than " +
                               std::to_string(max_script_bytes >> 20) +
                               " MiB, the most a script may hold");
    text.append(piece, got);
  }
  if (in.bad()) throw std::runtime_error("the script cannot be read");
  return text;
}

long parse_frame(int line, const std::string& text) {
  long frame = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && frame > max_frame))
    fail(line, "frame " + text + " is beyond the last frame a run may reach, " +
                   std::to_string(max_frame));
  if (ec != std::errc() || end != text.data() + text.size() || frame < 0)
    fail(line, "'" + text + "' is not a frame number");
  return frame;
}

bool parse_double(const std::string& s, double& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

void parse_target(ScriptEvent& e, const std::string& t) {
  if (t.empty()) fail(e.line, "missing target");
  if (t[0] == '@') {
    e.at_component = true;
    std::string rest = t.substr(1);
    auto hash = rest.find('#');
    e.pattern = rest.substr(0, hash);
    if (e.pattern.empty()) fail(e.line, "empty pattern in target '" + t + "'");
    if (hash != std::string::npos) {
      std::string n = rest.substr(hash + 1);
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), e.nth);
      if (n.empty() || ec != std::errc() || end != n.data() + n.size() || e.nth < 0)
        fail(e.line, "bad component index in target '" + t + "'");
    }
    return;
  }
  auto comma = t.find(',');
  if (comma == std::string::npos || !parse_double(t.substr(0, comma), e.x) ||
      !parse_double(t.substr(comma + 1), e.y))
    fail(e.line, "target '" + t + "' is neither X,Y nor @PATTERN");
}

}  // namespace

std::vector<ScriptEvent> parse_script(std::istream& stream) {
  const std::string script = read_bounded(stream);
  std::vector<ScriptEvent> events;
  // At most one event a line: the list is made once, not doubled as it grows.
  events.reserve(static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n')) + 1);
  int line = 0;
  long last = 0;
  for (std::size_t at = 0; at < script.size();) {
    const std::size_t end = std::min(script.find('\n', at), script.size());
    std::string text = script.substr(at, end - at);
    at = end + 1;
    ++line;
    // A NUL would end the line's text wherever it is printed as a C string.
    if (text.find('\0') != std::string::npos) fail(line, "a NUL byte");
    if (!text.empty() && text.back() == '\r') text.pop_back();
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    std::istringstream words(text);
    std::string frame_text, verb;
    words >> frame_text >> verb;
    ScriptEvent e;
    e.line = line;
    e.frame = parse_frame(line, frame_text);
    if (e.frame < last) fail(line, "frames must not decrease");
    last = e.frame;
    std::string rest;
    std::getline(words, rest);
    auto b = rest.find_first_not_of(" \t");
    rest = b == std::string::npos ? "" : rest.substr(b);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();

    if (verb == "press" || verb == "move" || verb == "release" || verb == "tap") {
      e.verb = verb == "press"     ? ScriptEvent::Verb::press
               : verb == "move"    ? ScriptEvent::Verb::move
               : verb == "release" ? ScriptEvent::Verb::release
                                   : ScriptEvent::Verb::tap;
      if (rest.find_first_of(" \t") != std::string::npos) fail(line, "one target expected");
      parse_target(e, rest);
    } else if (verb == "notify") {
      e.verb = ScriptEvent::Verb::notify;
      // Writing a map to the debug log recurses once per level, so a map nested without bound
      // would overflow the stack; service notifications are one or two levels deep.
      int depth = 0;
      try {
        e.map = nlohmann::json::parse(
            rest, [&depth](int d, nlohmann::json::parse_event_t, nlohmann::json&) {
              depth = std::max(depth, d);
              return true;
            });
      } catch (const nlohmann::json::exception&) {
        // A syntax error, or a number beyond the range of a double (out_of_range).
        fail(line, "notify needs a JSON object");
      }
      if (!e.map.is_object()) fail(line, "notify needs a JSON object");
      if (depth > max_notify_depth)
        fail(line, "notify map nested deeper than " + std::to_string(max_notify_depth) + " levels");
    } else if (verb == "ad-loaded") {
      e.verb = ScriptEvent::Verb::ad_loaded;
      if (rest != "true" && rest != "false") fail(line, "ad-loaded takes true or false");
      e.loaded = rest == "true";
    } else if (verb == "dump") {
      e.verb = ScriptEvent::Verb::dump;
      if (!rest.empty()) fail(line, "dump takes no arguments");
    } else {
      fail(line, "unknown verb '" + verb + "'");
    }
    if (e.frame == 0 && e.verb != ScriptEvent::Verb::ad_loaded)
      fail(line, "only ad-loaded may stand at frame 0");
    events.push_back(std::move(e));
  }
  return events;
}

}  // namespace wg
