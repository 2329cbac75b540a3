#include "app/app_data.hpp"

#include <cstdlib>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

#include "ads/ad_kinds.hpp"
#include "app/data_dir.hpp"
#include "content/compact_data.hpp"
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

void list_sounds(AppData& d) {
  d.sounds.insert("snd_button");
  for (char c = 'a'; c <= 'z'; ++c) d.sounds.insert(std::string("snd_alphabet_") + c);
  for (const auto& [word, sound] : d.learn.card_sounds()) d.sounds.insert(sound);
  for (const auto& row : d.learn.screens()) d.sounds.insert(row.sound);
}

void insert_images(const Kind& kind, std::set<std::string>& images) {
  if (!kind.has_picture()) return;
  for (const Layer& l : kind.picture().layers)
    if (l.type == Layer::Type::image) images.insert(l.image);
}

void list_unplaced_images(AppData& d) {
  std::unordered_set<const Kind*> placed;
  for (std::size_t i = 0; i < d.screens().size(); ++i)
    for (const Placement& p : d.screens().at(ScreenId{static_cast<int>(i)}).placements)
      placed.insert(p.kind);
  for (const auto& [name, kind] : d.kinds.made())
    if (!placed.count(kind.get())) insert_images(*kind, d.unplaced_images);
}

// The compact form where the assets hold it; nothing when they do not.
std::optional<CompactData> read_compact(const Files& files) {
  std::optional<std::string> bytes = files.read(compact_data_path);
  if (!bytes) {
    const std::string why = files.fault(compact_data_path);
    if (why.empty()) return std::nullopt;
    throw LoadError(files.name(compact_data_path) + ": " + why);
  }
  return CompactData(std::move(*bytes), files.name(compact_data_path));
}

}  // namespace

std::string compact_data_of(const AppData& d) {
  const std::string screens_file = d.files.name("screens.json");
  return write_compact_data({d.settings, d.menus, d.learn, d.screen_data, d.kinds, screens_file});
}

void define_kinds(KindRegistry& kinds, const AppData& d) {
  define_screen_kinds(kinds, d.screen_data.screens, *d.catalogue);
  define_widget_kinds(kinds, d.settings.store_url);
  define_learn_kinds(kinds, d.learn, d.learn_tables);
  define_quiz_kinds(kinds);
  define_ad_kinds(kinds, d.settings);
}

std::unique_ptr<AppData> AppData::load(const Files& files, DataForm form) {
  auto d = load_unchecked(files, {}, {}, form);
  const std::string fault = d->files_fault();
  if (!fault.empty()) throw LoadError(fault);
  return d;
}

std::unique_ptr<AppData> AppData::load_unchecked(const Files& files, const DesignFound& found,
                                                 const FirstScreenFound& first_found,
                                                 DataForm form) {
  try {
    return read_all(files, found, first_found, form);
  } catch (const std::bad_alloc&) {
    throw LoadError(AppData(files).out_of_memory());
  }
}

std::string AppData::out_of_memory() const {
  // Data within every bound fits in a few megabytes: the machine or a limit on the process
  // gave too little for it.
  const std::string root = files.name("");
  return "out of memory while loading the assets" +
         (root.empty() ? std::string() : " from " + shown(root));
}

std::string AppData::files_fault() const {
  return first_fault([](const ImageFile&) { return true; }, true);
}

std::string AppData::opening_fault(ScreenId id) const {
  std::set<std::string> shown_images = unplaced_images;
  for (const Placement& p : screens().at(id).placements) insert_images(*p.kind, shown_images);
  return first_fault([&](const ImageFile& f) { return shown_images.count(f.image) > 0; }, false);
}

void AppData::forget_file_lists() {
  std::vector<ImageFile>().swap(screen_data.images);
  std::set<std::string>().swap(sounds);
  std::set<std::string>().swap(unplaced_images);
}

std::string AppData::first_fault(const std::function<bool(const ImageFile&)>& take,
                                 bool with_sounds) const {
  try {
    // Files the reader vouches for (a pack's entries) need no look, nor a thread to share it.
    std::vector<const ImageFile*> images;
    for (const ImageFile& f : screen_data.images)
      if (take(f) && !files.vouches_for(f.image)) images.push_back(&f);
    std::vector<const std::string*> clips;
    if (with_sounds)
      for (const std::string& name : sounds)
        if (!files.vouches_for("sounds/" + name + ".ogg")) clips.push_back(&name);
    // One share of work for the pictures and the clips together, so that the threads of
    // first_failure take both; the first fault in this order is the message.
    return first_failure(images.size() + clips.size(), [&](std::size_t i) -> std::string {
      if (i < images.size()) return image_file_fault(*images[i], files);
      const std::string& name = *clips[i - images.size()];
      const auto path = "sounds/" + name + ".ogg";
      const std::string why = sound_file_fault(files, path);
      if (why.empty()) return "";
      return shown(files.name(path)) + ": " + why +
             (why == "missing" ? ": no recording for sound " + quoted_value(name) : "");
    });
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

std::unique_ptr<AppData> AppData::read_all(const Files& files, const DesignFound& found,
                                           const FirstScreenFound& first_found, DataForm form) {
  std::unique_ptr<AppData> d(new AppData(files));
  // Read whole and held only while the data is made from it.
  std::optional<CompactData> compact;
  if (form == DataForm::compact_where_there) compact = read_compact(files);
  if (compact) {
    d->settings = compact->settings();
    d->menus = compact->menus();
    d->learn = compact->learn();
  } else {
    d->settings = Settings::load(files, "settings.json");
    d->menus = Menus::load(files, "content/menus.json");
    d->learn = LearnContent::load(files, "content", d->menus.categories);
  }
  try {
    d->catalogue = std::make_unique<Catalogue>(d->menus, d->learn);
  } catch (const LoadError& e) {
    // The JSON tables' messages name their own entries; the compact form's name its file.
    if (!compact) throw;
    throw LoadError(files.name(compact_data_path) + ": " + e.what());
  }

  define_kinds(d->kinds, *d);

  const std::string screens = "screens.json";
  d->screen_data =
      compact
          ? compact->screen_data(d->kinds, files.name(screens), found, first_found, true)
          : load_screen_data(files, screens, d->kinds, ImageChecks::by_caller, found, first_found);
  // The checks of the whole data name the file it was read from.
  const bool from_compact = compact.has_value();
  const std::string file = files.name(from_compact ? compact_data_path : screens);
  compact.reset();
  d->catalogue->check(d->screens(), file);
  check_quiz_screens(d->screens(), d->kinds, file);
  fill_learn_tables(*d);
  list_sounds(*d);
  list_unplaced_images(*d);
  if (from_compact) {
    // Every screen checked, the placements the checks made are given up, made again only for
    // the screens that open: 4 bytes a placement held in place of 48.
    d->screen_data.screens.forget_placements();
  }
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
