#include "app/app_data.hpp"

#include <cstdlib>
#include <new>
#include <vector>

#include "ads/ad_kinds.hpp"
#include "app/data_dir.hpp"
#include "content/file_checks.hpp"
#include "content/load_error.hpp"
#include "content/shown.hpp"
#include "content/sound_file.hpp"
#include "learn/learn_kinds.hpp"
#include "quiz/quiz_kinds.hpp"
#include "screens/screen_kinds.hpp"
#include "widgets/widget_kinds.hpp"

namespace wg {

namespace {

void fill_learn_tables(AppData& d) {
  const ScreenList& screens = d.screens();
  d.learn_tables.target_scale.assign(screens.size(), 1.0);
  for (const auto& c : d.learn.categories()) d.learn_tables.speaker_sounds[c.name];
  for (const auto& row : d.learn.screens()) {
    auto id = screens.find(row.screen);
    if (!id)
      throw LoadError("learn table " + quoted_value(row.category) + ": screen " +
                      quoted_value(row.screen) + " is not in the screen data");
    d.learn_tables.target_scale[static_cast<std::size_t>(id->index)] = row.target_scale;
    d.learn_tables.speaker_sounds[row.category][id->index] = row.sound;
  }
}

void check_sounds(AppData& d) {
  d.sounds.insert("snd_button");
  for (char c = 'a'; c <= 'z'; ++c) d.sounds.insert(std::string("snd_alphabet_") + c);
  for (const auto& [word, sound] : d.learn.card_sounds()) d.sounds.insert(sound);
  for (const auto& row : d.learn.screens()) d.sounds.insert(row.sound);
  const std::vector<std::string> names(d.sounds.begin(), d.sounds.end());
  const auto fault = first_failure(names.size(), [&](std::size_t i) -> std::string {
    const auto path = "sounds/" + names[i] + ".ogg";
    const std::string why = sound_file_fault(d.files, path);
    if (why.empty()) return "";
    return shown(d.files.name(path)) + ": " + why +
           (why == "missing" ? ": no recording for sound " + quoted_value(names[i]) : "");
  });
  if (!fault.empty()) throw LoadError(fault);
}

}  // namespace

void define_kinds(KindRegistry& kinds, const AppData& d) {
  define_screen_kinds(kinds, d.screen_data.screens, *d.catalogue);
  define_widget_kinds(kinds, d.settings.store_url);
  define_learn_kinds(kinds, d.learn, d.learn_tables);
  define_quiz_kinds(kinds);
  define_ad_kinds(kinds, d.settings);
}

std::unique_ptr<AppData> AppData::load(const Files& files) {
  try {
    return load_checked(files);
  } catch (const std::bad_alloc&) {
    // Data within every bound fits in a few megabytes: the machine or a limit on the process
    // gave too little for it.
    const std::string root = files.name("");
    throw LoadError("out of memory while loading the assets" +
                    (root.empty() ? std::string() : " from " + shown(root)));
  }
}

std::unique_ptr<AppData> AppData::load_checked(const Files& files) {
  std::unique_ptr<AppData> d(new AppData(files));
  d->settings = Settings::load(files, "settings.json");
  d->menus = Menus::load(files, "content/menus.json");
  d->learn = LearnContent::load(files, "content", d->menus.categories);
  d->catalogue = std::make_unique<Catalogue>(d->menus, d->learn);

  define_kinds(d->kinds, *d);

  const std::string screens = "screens.json";
  d->screen_data = load_screen_data(files, screens, d->kinds);
  const std::string file = files.name(screens);
  d->catalogue->check(d->screens(), file);
  check_quiz_screens(d->screens(), d->kinds, file);
  fill_learn_tables(*d);
  check_sounds(*d);
  return d;
}

std::filesystem::path default_assets_dir(const char* argv0) {
  // The executable's own file, links resolved: /proc/self/exe on Linux, else argv[0].
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec && argv0) exe = std::filesystem::canonical(std::filesystem::path(argv0), ec);
  return find_data_dir(std::getenv("WORDGARDEN_ASSETS"),
                       ec ? std::filesystem::path() : exe.parent_path());
}

}  // namespace wg
