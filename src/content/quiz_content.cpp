#include "content/quiz_content.hpp"

#include <algorithm>
#include <string_view>

#include "content/catalogue.hpp"
#include "content/json_file.hpp"
#include "content/shown.hpp"

namespace wg {

namespace {

std::string letters_field(const nlohmann::json& entry, const char* key, const std::string& where) {
  const std::string s = string_field(entry, key, where);
  for (char c : s) {
    if (!is_letter(c)) {
      if (c == '_' && std::string_view(key) == "word")
        throw LoadError(where + ": words of one part only (no '_'): there is one row of slots");
      throw LoadError(where + ": " + key + " " + quoted_value(s) +
                      " must hold lower-case letters a to z only");
    }
  }
  return s;
}

QuizScreen parse_screen(const nlohmann::json& entry, const std::string& where,
                        const std::map<std::string, std::string>& card_sounds) {
  if (!entry.is_object()) throw LoadError(where + ": must be an object {\"word\", \"extra\"?}");
  for (const auto& [key, value] : entry.items()) {
    if (key != "word" && key != "extra") throw LoadError(where + ": unknown field '" + key + "'");
  }
  QuizScreen s;
  s.word = letters_field(entry, "word", where);
  if (s.word.size() < 2) throw LoadError(where + ": a word needs at least two letters");
  if (!card_sounds.count(s.word))
    throw LoadError(where + ": '" + s.word +
                    "' has no row in card_sounds.json: the screen shows the word's picture card");
  for (char c : s.word) {
    const auto n = std::count(s.word.begin(), s.word.end(), c);
    if (n > slot_copies(c))
      throw LoadError(where + ": '" + s.word + "' needs " + std::to_string(n) + " slots of '" +
                      std::string(1, c) + "' but a track has " + std::to_string(slot_copies(c)) +
                      " slot kinds of it");
  }
  if (entry.contains("extra")) {
    s.extra = letters_field(entry, "extra", where);
    for (std::size_t i = 0; i < s.extra.size(); ++i) {
      const char c = s.extra[i];
      if (s.word.find(c) != std::string::npos)
        throw LoadError(where + ": extra letter '" + std::string(1, c) + "' is in the word");
      if (s.extra.find(c) != i)
        throw LoadError(where + ": extra letter '" + std::string(1, c) + "' stands twice");
    }
  }
  return s;
}

}  // namespace

QuizTrack QuizContent::load_track(const Files& files, std::string_view path, Track track,
                                  const std::map<std::string, std::string>& card_sounds) {
  const std::string file = files.name(path);
  const auto data = read_json_file(files, path);
  if (!data.is_object()) throw LoadError(file + ": expected an object {\"track\", ...}");
  QuizTrack out;
  out.track = track;
  if (string_field(data, "track", file) != track_name(track))
    throw LoadError(file + ": track must be '" + std::string(track_name(track)) + "'");
  const auto& outlines = field(data, "slot_outlines", file);
  if (!outlines.is_boolean()) throw LoadError(file + ": slot_outlines must be true or false");
  out.slot_outlines = outlines.get<bool>();
  const auto& screens = array_field(data, "screens", file);
  if (screens.size() != static_cast<std::size_t>(Catalogue::quiz_count))
    throw LoadError(file + ": screens must hold " + std::to_string(Catalogue::quiz_count) +
                    " entries, one per screen of the track; it holds " +
                    std::to_string(screens.size()));
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::string where = file + ": screen " + std::to_string(n) + " (" +
                        Catalogue::quiz_name(track == Track::hard, n) + ")";
    QuizScreen s = parse_screen(screens[i], where, card_sounds);
    auto [it, fresh] = seen.emplace(s.word, n);
    if (!fresh)
      throw LoadError(where + ": '" + s.word + "' stands twice in the track (also screen " +
                      std::to_string(it->second) + ")");
    out.screens.push_back(std::move(s));
  }
  return out;
}

QuizContent QuizContent::load(const Files& files, const std::string& dir,
                              const std::map<std::string, std::string>& card_sounds) {
  QuizContent c;
  c.easy_ = load_track(files, dir + "/quiz/easy.json", Track::easy, card_sounds);
  c.hard_ = load_track(files, dir + "/quiz/hard.json", Track::hard, card_sounds);
  return c;
}

}  // namespace wg
