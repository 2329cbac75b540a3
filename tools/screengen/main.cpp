// Generates the screen data (assets/screens.json) from the content tables and the layout.
//   wordgarden-screengen [--assets DIR] [--out FILE] [--allow-missing-pictures] [--help]
//   [--version]
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/command_line.hpp"
#include "app/version.hpp"
#include "builder.hpp"
#include "content/catalogue.hpp"
#include "content/folder_files.hpp"
#include "content/load_error.hpp"
#include "looks.hpp"
#include "screens.hpp"

namespace {

constexpr const char* usage =
    "usage: wordgarden-screengen [--assets DIR] [--out FILE] [--allow-missing-pictures]\n";

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = WG_SOURCE_ASSETS;
  std::filesystem::path out;
  bool allow_missing = false;
  CLI::App app;
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--assets", assets, "the assets folder to read (default: the source tree's)")
      ->type_name("DIR");
  app.add_option("--out", out, "where the screen data goes (default: DIR/screens.json)")
      ->type_name("FILE");
  app.add_flag("--allow-missing-pictures", allow_missing,
               "name picture files that are not there yet instead of stopping");
  app.set_help_flag("-h,--help", "print this text and stop");
  app.set_version_flag("--version", std::string("wordgarden-screengen ") + wg::version(),
                       "print the version and stop");
  if (const auto status = wg::answer_command_line(
          app, argc, argv, "wordgarden-screengen", usage,
          "Generates the screen data from the content tables and the layout."))
    return *status;
  if (out.empty()) out = assets / "screens.json";
  try {
    const wg::FolderFiles files(assets);
    const auto menus = wg::Menus::load(files, "content/menus.json");
    const auto learn = wg::LearnContent::load(files, "content", menus.categories);
    const wg::Catalogue catalogue(menus, learn);
    wg::gen::Builder b(wg::gen::layout::width, wg::gen::layout::height, files, allow_missing);
    wg::gen::add_backdrops(b);
    wg::gen::add_buttons(b);
    wg::gen::add_ad_kinds(b);
    wg::gen::add_intro(b, menus);
    wg::gen::add_menus(b, menus);
    wg::gen::add_learn_screens(b, learn);
    wg::gen::add_quiz_screens(b, files, learn);
    std::ofstream file(out, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write " + out.string());
    b.write(file);
  } catch (const std::exception& e) {
    std::cerr << "wordgarden-screengen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
