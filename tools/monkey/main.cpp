// wordgarden-monkey --seed N --frames N [--data DIR] [--trace] [--help] [--version]: a seeded
// random run of the whole app with its invariants checked after every frame; --trace prints every
// action and trace line. Exit 0: no violation; 1: a violation, with the seed and the frame that
// replay it; 2: a bad command line or unusable assets.
#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/app_data.hpp"
#include "app/version.hpp"
#include "content/folder_files.hpp"
#include "monkey.hpp"

namespace {

template <typename T>
T whole(const std::string& flag, const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 0)
    throw std::runtime_error(flag + " needs a whole number, not '" + text + "'");
  return v;
}

constexpr const char* usage =
    "usage: wordgarden-monkey --seed N --frames N [--data DIR] [--trace]\n";

}  // namespace

int main(int argc, char** argv) {
  std::string seed_text, frames_text, data_dir;
  bool trace = false;
  CLI::App app;
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--seed", seed_text, "the seed of the run; the same seed, the same run")
      ->type_name("N")
      ->required();
  app.add_option("--frames", frames_text, "how many frames to run")->type_name("N")->required();
  app.add_option("--data", data_dir,
                 "the data folder (default: $WORDGARDEN_ASSETS, or assets/ by the program)")
      ->type_name("DIR");
  app.add_flag("--trace", trace, "print every action and trace line");
  app.set_help_flag("-h,--help", "print this text and stop");
  app.set_version_flag("--version", std::string("wordgarden-monkey ") + wg::version(),
                       "print the version and stop");
  unsigned long seed = 0;
  long frames = 0;
  try {
    app.parse(argc, argv);
    seed = whole<unsigned long>("--seed", seed_text);
    frames = whole<long>("--frames", frames_text);
  } catch (const CLI::CallForHelp&) {
    std::cout << usage
              << "A seeded random run of the whole app with its invariants checked after every "
                 "frame.\nExit 0: no violation; 1: a violation, with the seed and the frame that "
                 "replay it;\n2: a bad command line or unusable assets.\n"
              << CLI::Formatter().make_groups(&app, CLI::AppFormatMode::Normal);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "wordgarden-monkey: " << e.what() << '\n' << usage;
    return 2;
  }
  std::filesystem::path assets;
  try {
    assets = data_dir.empty() ? wg::default_assets_dir(argv[0]) : std::filesystem::path(data_dir);
  } catch (const std::exception& e) {
    std::cerr << "wordgarden-monkey: " << e.what() << '\n';
    return 2;
  }
  const wg::FolderFiles files(assets);
  std::unique_ptr<wg::AppData> data;
  try {
    data = wg::AppData::load(files);
  } catch (const std::exception& e) {
    std::cerr << "wordgarden-monkey: " << e.what() << '\n';
    return 2;
  }
  wg::monkey::Monkey monkey(*data, seed, trace ? &std::cout : nullptr);
  const std::string replay = data_dir.empty() ? "" : " --data " + data_dir;
  return monkey.run(frames, std::cout, std::cerr, replay);
}
