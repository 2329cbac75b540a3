// Writes the compact form of the data (src/content/compact_data.hpp) from the JSON files of an
// assets folder, read and checked by the app's own loaders: a fault of the JSON stops the
// build with the loaders' message naming the file and the entry.
//   wordgarden-datapack [--assets DIR] --out FILE [--help] [--version]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/app_data.hpp"
#include "app/command_line.hpp"
#include "app/version.hpp"
#include "content/compact_data.hpp"
#include "content/folder_files.hpp"

namespace {

constexpr const char* usage = "usage: wordgarden-datapack [--assets DIR] --out FILE\n";

// The whole buffer at `out`, or no file there: written beside it, then moved into place.
void write_file(const std::filesystem::path& out, const std::string& bytes) {
  std::filesystem::path part = out;
  part += ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + part.string());
  }
  std::filesystem::rename(part, out);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = WG_SOURCE_ASSETS;
  std::filesystem::path out;
  CLI::App app;
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--assets", assets, "the assets folder to read (default: the source tree's)")
      ->type_name("DIR");
  app.add_option("--out", out, "where the compact data goes")->type_name("FILE")->required();
  app.set_help_flag("-h,--help", "print this text and stop");
  app.set_version_flag("--version", std::string("wordgarden-datapack ") + wg::version(),
                       "print the version and stop");
  if (const auto status =
          wg::answer_command_line(app, argc, argv, "wordgarden-datapack", usage,
                                  "Writes the compact form of the data from the JSON files."))
    return *status;
  try {
    const wg::FolderFiles files(assets);
    // The picture and sound files are looked at by the app as it starts, as before.
    const auto data = wg::AppData::load_unchecked(files, {}, {}, wg::DataForm::json);
    write_file(out, wg::compact_data_of(*data));
  } catch (const std::exception& e) {
    std::cerr << "wordgarden-datapack: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
