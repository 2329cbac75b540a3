// Generates the screen data (assets/screens.json) from the content tables and the layout.
//   wordgarden-screengen [--assets DIR] [--out FILE] [--allow-missing-pictures]
#include <fstream>
#include <iostream>

#include "builder.hpp"
#include "content/catalogue.hpp"
#include "content/folder_files.hpp"
#include "content/load_error.hpp"
#include "looks.hpp"
#include "screens.hpp"

int main(int argc, char** argv) {
  std::filesystem::path assets = WG_SOURCE_ASSETS;
  std::filesystem::path out;
  bool allow_missing = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--allow-missing-pictures") {
      allow_missing = true;
    } else {
      std::cerr << "usage: wordgarden-screengen [--assets DIR] [--out FILE] "
                   "[--allow-missing-pictures]\n";
      return 2;
    }
  }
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
