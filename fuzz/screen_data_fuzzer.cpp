// The screen-data loader on arbitrary text: it may refuse the text only with a LoadError (which
// names the file and the entry); any other exception, crash, leak or undefined behaviour is a
// fault. Text that it accepts also goes through the catalogue and quiz checks of the loader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/load_error.hpp"
#include "content/screen_data.hpp"
#include "fuzz_data.hpp"
#include "quiz/quiz_kinds.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wg::fuzz::app_data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const wg::AppData& app = wg::fuzz::app_data();
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const std::string file = "screens.json";
  auto kinds = wg::fuzz::fresh_kinds(app);
  try {
    const wg::ScreenData data = wg::parse_screen_data(text, file, app.files, *kinds);
    app.catalogue->check(data.screens, file);
    wg::check_quiz_screens(data.screens, *kinds, file);
  } catch (const wg::LoadError& e) {
    if (std::string(e.what()).rfind(file, 0) != 0)
      wg::fuzz::fault("message without the file", e.what());
    wg::fuzz::expect_one_printable_line(e.what());
  }
  return 0;
}
