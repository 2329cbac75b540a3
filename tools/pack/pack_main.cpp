// wordgarden-pack ASSETS OUT: the pictures and sounds of ASSETS in one pack (content/
// pack_index.hpp), which the app reads in their place. Every picture (*.svg, *.png under
// pictures/) and sound (*.ogg under sounds/) is first given the start-up look the app gives a
// loose file (picture_file_fault, sound_file_fault): a broken one fails the build with its
// name, and the app, which reads the pack, needs only the pack's size to know every entry
// whole. The entries are in path order, so the same files make the same pack. The pack is
// written beside OUT and renamed to it once whole, so that a failed run leaves none.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.hpp"
#include "app/version.hpp"
#include "content/folder_files.hpp"
#include "content/pack_index.hpp"
#include "content/picture_file.hpp"
#include "content/sound_file.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* usage = "usage: wordgarden-pack ASSETS OUT\n";

struct Folder {
  const char* name;
  std::vector<std::string> extensions;
};

int fail(const std::string& message) {
  std::cerr << "wordgarden-pack: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root;
  fs::path out;
  CLI::App app;
  app.add_option("ASSETS", root, "the assets folder whose pictures and sounds are packed")
      ->required();
  app.add_option("OUT", out, "where the pack goes")->required();
  app.set_help_flag("-h,--help", "print this text and stop");
  app.set_version_flag("--version", std::string("wordgarden-pack ") + wg::version(),
                       "print the version and stop");
  if (const auto status =
          wg::answer_command_line(app, argc, argv, "wordgarden-pack", usage,
                                  "Packs the pictures and sounds, each checked, into one file."))
    return *status;
  const wg::FolderFiles files(root);
  // The files the app reads of each packed folder; the rest (credits, licences, the pictures'
  // manifest) stay out.
  const Folder folders[] = {{"pictures", {".svg", ".png"}}, {"sounds", {".ogg"}}};
  std::vector<std::string> paths;
  for (const Folder& folder : folders) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root / folder.name, ec), end;
    if (ec) return fail((root / folder.name).string() + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
      if (ec) return fail((root / folder.name).string() + ": " + ec.message());
      const std::string ext = it->path().extension().string();
      if (std::find(folder.extensions.begin(), folder.extensions.end(), ext) ==
          folder.extensions.end())
        continue;
      paths.push_back(it->path().lexically_relative(root).generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<wg::PackIndex::Item> items;
  std::vector<std::string> bytes;
  for (const std::string& path : paths) {
    const bool sound = path.rfind("sounds/", 0) == 0;
    const std::string fault =
        sound ? wg::sound_file_fault(files, path) : wg::picture_file_fault(files, path);
    if (!fault.empty()) return fail(files.name(path) + ": " + fault);
    auto whole = files.read(path);
    if (!whole) return fail(files.name(path) + ": cannot be read");
    items.push_back({path, whole->size()});
    bytes.push_back(std::move(*whole));
  }
  const fs::path part = out.string() + ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file << wg::PackIndex::write(items);
    for (const std::string& b : bytes) file.write(b.data(), static_cast<std::streamsize>(b.size()));
    file.close();
    if (!file) {
      fs::remove(part);
      return fail(out.string() + ": cannot be written");
    }
  }
  std::error_code ec;
  fs::rename(part, out, ec);
  if (ec) return fail(out.string() + ": " + ec.message());
  return 0;
}
