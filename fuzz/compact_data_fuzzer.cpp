// The compact data's reader on arbitrary bytes: it may refuse them only with a LoadError that
// names the file; any other exception, crash, leak or undefined behaviour is a fault. What it
// accepts also goes through the catalogue and quiz checks of the loader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/catalogue.hpp"
#include "content/compact_data.hpp"
#include "content/load_error.hpp"
#include "fuzz_data.hpp"
#include "quiz/quiz_kinds.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wg::fuzz::app_data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const wg::AppData& app = wg::fuzz::app_data();
  const std::string file = "app.data";
  auto kinds = wg::fuzz::fresh_kinds(app);
  try {
    const wg::CompactData data(std::string(reinterpret_cast<const char*>(bytes), size), file);
    data.settings();
    const wg::Menus menus = data.menus();
    const wg::LearnContent learn = data.learn();
    const wg::ScreenData screens = data.screen_data(*kinds, "screens.json");
    app.catalogue->check(screens.screens, file);
    wg::check_quiz_screens(screens.screens, *kinds, file);
    try {
      wg::Catalogue(menus, learn);
    } catch (const wg::LoadError&) {
      // The catalogue's own messages; the loader puts the file's name before them.
    }
  } catch (const wg::LoadError& e) {
    if (std::string(e.what()).rfind(file, 0) != 0)
      wg::fuzz::fault("message without the file", e.what());
    wg::fuzz::expect_one_printable_line(e.what());
  }
  return 0;
}
