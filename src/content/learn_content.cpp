#include "content/learn_content.hpp"

#include <set>

#include "content/json_file.hpp"
#include "content/shown.hpp"

namespace wg {

namespace {

bool word_ok(const std::string& w) {
  if (w.empty() || w.front() == '_' || w.back() == '_') return false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    char c = w[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c == '_' && w[i - 1] != '_')) return false;
  }
  return true;
}

double scale_field(const nlohmann::json& obj, double fallback, const std::string& where) {
  if (!obj.contains("target_scale")) return fallback;
  double s = number_field(obj, "target_scale", where);
  if (!(s > 0 && s <= 1)) throw LoadError(where + ": target_scale must lie in (0, 1]");
  return s;
}

}  // namespace

LearnContent LearnContent::load(const Files& files, const std::string& dir,
                                const std::vector<std::string>& categories) {
  LearnContent c;
  const auto sounds_path = dir + "/card_sounds.json";
  const auto sounds_file = files.name(sounds_path);
  const auto sounds = read_json_file(files, sounds_path);
  if (!sounds.is_object()) throw LoadError(sounds_file + ": expected an object word -> sound");
  std::set<std::string> seen_sounds;
  for (const auto& [word, sound] : sounds.items()) {
    const std::string where = sounds_file + ": word " + quoted_value(word);
    if (!word_ok(word)) throw LoadError(where + ": not a word of letters and '_'");
    if (!sound.is_string()) throw LoadError(where + ": the sound must be a string");
    const auto name = sound.get<std::string>();
    if (name.rfind("snd_", 0) != 0)
      throw LoadError(where + ": sound " + quoted_value(name) + " must start with snd_");
    if (!seen_sounds.insert(name).second)
      throw LoadError(where + ": sound " + quoted_value(name) + " already belongs to another word");
    c.card_sounds_[word] = name;
  }

  for (const auto& name : categories) {
    const auto path = dir + "/learn/" + name + ".json";
    const auto file = files.name(path);
    const auto data = read_json_file(files, path);
    LearnCategory cat;
    cat.name = string_field(data, "category", file);
    if (cat.name != name) throw LoadError(file + ": category must be '" + name + "'");
    cat.close = string_field(data, "close", file);
    if (cat.close != "learn" && cat.close != "animals")
      throw LoadError(file + ": close must be \"learn\" or \"animals\"");
    const double category_scale = scale_field(data, 1, file);
    const auto& groups = array_field(data, "groups", file);
    if (groups.empty()) throw LoadError(file + ": no groups");
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const std::string gwhere = file + ": group " + std::to_string(g);
      const auto group = string_field(groups[g], "group", gwhere);
      cat.groups.push_back(group);
      const auto& rows = array_field(groups[g], "screens", gwhere);
      if (rows.empty()) throw LoadError(gwhere + ": no screens");
      for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string where = file + ": group " + quoted_value(group) + " row " + std::to_string(r);
        LearnScreen s;
        s.screen = string_field(rows[r], "screen", where);
        where = file + ": screen " + quoted_value(s.screen);
        s.word = string_field(rows[r], "word", where);
        s.sound = string_field(rows[r], "sound", where);
        s.category = cat.name;
        s.group = group;
        s.target_scale = scale_field(rows[r], category_scale, where);
        if (!c.card_sounds_.count(s.word))
          throw LoadError(where + ": word " + quoted_value(s.word) + " has no row in " +
                          sounds_file);
        if (s.sound.rfind("snd_", 0) != 0)
          throw LoadError(where + ": sound " + quoted_value(s.sound) + " must start with snd_");
        c.screens_.push_back(std::move(s));
        if (!c.index_last()) throw LoadError(where + ": screen already stands in a learn table");
      }
    }
    c.categories_.push_back(std::move(cat));
  }
  // The rows are kept for the app's whole run: no spare capacity from growing.
  c.screens_.shrink_to_fit();
  return c;
}

LearnContent LearnContent::from_rows(std::map<std::string, std::string> card_sounds,
                                     std::vector<LearnCategory> categories,
                                     std::vector<LearnScreen> screens, const std::string& file) {
  LearnContent c;
  c.card_sounds_ = std::move(card_sounds);
  c.categories_ = std::move(categories);
  c.screens_ = std::move(screens);
  c.by_screen_.reserve(c.screens_.size());
  for (std::size_t i = 0; i < c.screens_.size(); ++i) {
    const LearnScreen& s = c.screens_[i];
    const std::string where = file + ": learn screen " + quoted_value(s.screen);
    if (!c.card_sounds_.count(s.word))
      throw LoadError(where + ": word " + quoted_value(s.word) + " has no card sound");
    if (!c.index(i)) throw LoadError(where + ": screen already stands in a learn table");
  }
  return c;
}

bool LearnContent::index(std::size_t i) {
  return by_screen_.add(static_cast<std::uint32_t>(i), [this](std::uint32_t row) {
    return std::string_view(screens_[row].screen);
  });
}

const LearnScreen* LearnContent::find(const std::string& screen) const {
  const auto row = by_screen_.find(
      screen, [this](std::uint32_t r) { return std::string_view(screens_[r].screen); });
  return row ? &screens_[*row] : nullptr;
}

}  // namespace wg
