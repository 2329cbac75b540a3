// Everything the app loads at start-up, checked as a whole: settings, menus, lesson content,
// the kinds, the screen data and the sound files, all read through one `Files`. Kind factories
// keep references into it, so it never moves once loaded.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "content/catalogue.hpp"
#include "content/learn_content.hpp"
#include "content/learn_tables.hpp"
#include "content/menus.hpp"
#include "content/screen_data.hpp"
#include "content/settings.hpp"
#include "runtime/files.hpp"
#include "runtime/kind_registry.hpp"

namespace wg {

// Which form of the data a load reads: the compact form (app.data, made at build time) where
// the assets hold it, else the JSON files; or the JSON files alone.
enum class DataForm { compact_where_there, json };

class AppData {
 public:
  // Reads the assets from `files`, which must outlive the data. Throws LoadError with a
  // message naming the file and the entry at the first fault, and one saying so when memory
  // runs out.
  static std::unique_ptr<AppData> load(const Files& files,
                                       DataForm form = DataForm::compact_where_there);
  static std::unique_ptr<AppData> load(const Files&& files, DataForm form = {}) = delete;
  // The same, but without the look at the picture and sound files (the most of the load's
  // system calls): the caller makes it with files_fault() before any of them is used.
  // `found` is told the design size as soon as it is read, `first_found` the first screen.
  static std::unique_ptr<AppData> load_unchecked(const Files& files, const DesignFound& found = {},
                                                 const FirstScreenFound& first_found = {},
                                                 DataForm form = DataForm::compact_where_there);
  static std::unique_ptr<AppData> load_unchecked(const Files&& files, const DesignFound& found = {},
                                                 const FirstScreenFound& first_found = {},
                                                 DataForm form = {}) = delete;

  // The first fault among the picture files the layers name and the sound files, in that
  // order, as a whole message naming the file and the entry; "" when every one is sound.
  // Safe on a thread of its own while the data is otherwise only read.
  std::string files_fault() const;
  // The same for the picture files of what screen `id` shows as it opens: the kinds placed on
  // it, and those placed on no screen, which components make at run time.
  std::string opening_fault(ScreenId id) const;
  // Gives up the lists the two looks above go through (the image files' entries, the sound
  // names, the unplaced kinds' images), once every file has passed: held for nothing after,
  // they need not be resident when the main menu's rasters are made. Neither look may be asked
  // after, nor while it runs.
  void forget_file_lists();

  AppData(const AppData&) = delete;
  AppData& operator=(const AppData&) = delete;

  const Files& files;  // what the assets were read from
  Settings settings;
  Menus menus;
  LearnContent learn;
  std::unique_ptr<Catalogue> catalogue;
  LearnTables learn_tables;
  KindRegistry kinds;
  ScreenData screen_data;
  // Every sound name some table or kind can play.
  std::set<std::string> sounds;
  // The image files of the kinds placed on no screen.
  std::set<std::string> unplaced_images;

  const ScreenList& screens() const { return screen_data.screens; }

 private:
  explicit AppData(const Files& f) : files(f) {}
  static std::unique_ptr<AppData> read_all(const Files& files, const DesignFound& found,
                                           const FirstScreenFound& first_found, DataForm form);
  std::string out_of_memory() const;
  // The first fault of the images `take` accepts, then of the sounds when `sounds` is set.
  std::string first_fault(const std::function<bool(const ImageFile&)>& take, bool sounds) const;
};

// The compact form of `d`'s settings, menus, lesson tables and screen data (app.data).
std::string compact_data_of(const AppData& d);

// Defines every kind family in `kinds`, the factories reading the tables of `d`.
void define_kinds(KindRegistry& kinds, const AppData& d);

// The assets folder: $WORDGARDEN_ASSETS, the one beside the executable (a build tree), or
// ../share/wordgarden from the executable's folder (an installed prefix); see find_data_dir.
// Throws std::runtime_error naming where it looked when there is none.
std::filesystem::path default_assets_dir(const char* argv0);

}  // namespace wg
