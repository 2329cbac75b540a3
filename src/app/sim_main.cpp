#include "app/sim_main.hpp"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/app_data.hpp"
#include "app/version.hpp"
#include "content/folder_files.hpp"
#include "platform/headless/script_file.hpp"
#include "platform/headless/sim.hpp"

namespace wg {

namespace {

constexpr const char* usage =
    "usage: wordgarden-sim [--data DIR] [--start SCREEN] [--seed N] [--frames N] [--android] "
    "[SCRIPT]\n";

}  // namespace

int sim_main(int argc, const char* const* argv, std::istream& in, std::ostream& out,
             std::ostream& err) {
  SimOptions options;
  try {
    options = parse_sim_args(argc, argv);
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n' << usage;
    return 2;
  }
  if (options.help) {
    out << usage
        << "Runs the app headless from a script of events and prints what a person would see "
           "or hear.\n"
        << sim_option_help();
    return 0;
  }
  if (options.version) {
    out << "wordgarden-sim " << version() << '\n';
    return 0;
  }
  try {
    if (options.data.empty()) options.data = default_assets_dir(argc > 0 ? argv[0] : nullptr);
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n';
    return 2;
  }
  const FolderFiles files(options.data);
  std::unique_ptr<AppData> data;
  try {
    data = AppData::load(files);
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n';
    return 2;
  }
  if (options.script.empty() || options.script == "-")
    return run_sim(data->screen_data, data->kinds, options, in, out, err);
  std::istringstream file;
  try {
    file.str(read_script_file(options.script));
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n';
    return 2;
  }
  return run_sim(data->screen_data, data->kinds, options, file, out, err);
}

}  // namespace wg
