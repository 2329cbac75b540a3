// wordgarden-check-costs: what the start-up file checks cost, and what the other ways of
// giving the same answer would cost, each in a process of its own (bench/floor_checks.sh runs
// it with the page cache warm and dropped). One way a run, over every picture and sound under
// the assets:
//   app    the app's own checks: SdlFiles::ends of each picture (its first 512 and last 64
//          bytes) and the size of each sound, shared by first_failure's threads
//   app1   the same on one thread
//   stat   one stat of each file, on one thread
//   dir    one read of each folder's entries (the names, no sizes)
//   pack   the bytes of every picture and sound read from one file holding them all, one open
//          and one read
//   media  the app's checks with the pack (ASSETS then names the build's assets, which hold
//          media.pack): the pack opened (one open, one fstat, one read of its index) and every
//          picture and sound found in its index
//   json   screens.json, the largest JSON file read at every start, read through SDL
//   parse  the same, then parsed by simdjson (the DOM the loader walks)
// "make-pack PACK" first writes that file, and the lists of files and folders beside it
// (PACK.files, PACK.dirs) that the other ways read before they are timed, so that no way is
// timed on folders another has just read. Prints "way=NAME files=N folders=N ms=T".
#include <dirent.h>
#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/file_checks.hpp"
#include "platform/sdl/sdl_files.hpp"

namespace {

namespace fs = std::filesystem;

// Every picture and sound, as paths inside the assets, in a fixed order.
std::vector<std::string> asset_files(const fs::path& root) {
  std::vector<std::string> out;
  for (const char* folder : {"pictures", "sounds"})
    for (const auto& e : fs::recursive_directory_iterator(root / folder))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> asset_folders(const fs::path& root) {
  std::vector<std::string> out;
  for (const char* folder : {"pictures", "sounds"}) {
    out.push_back((root / folder).string());
    for (const auto& e : fs::recursive_directory_iterator(root / folder))
      if (e.is_directory()) out.push_back(e.path().string());
  }
  return out;
}

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const auto& l : lines) out << l << '\n';
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

bool is_sound(const std::string& path) {
  return path.rfind("sounds/", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: wordgarden-check-costs ASSETS app|app1|stat|dir|pack|media|json|parse "
                 "[PACK]\n"
                 "       wordgarden-check-costs ASSETS make-pack PACK\n");
    return 2;
  }
  const fs::path root = argv[1];
  const std::string way = argv[2];
  const std::string pack = argc > 3 ? argv[3] : "/tmp/wordgarden-check-costs.pack";
  if (way == "make-pack") {
    const std::vector<std::string> files = asset_files(root);
    std::ofstream out(pack, std::ios::binary);
    for (const auto& f : files) out << std::ifstream(root / f, std::ios::binary).rdbuf();
    write_lines(pack + ".files", files);
    write_lines(pack + ".dirs", asset_folders(root));
    return out ? 0 : 1;
  }
  // The names are what a compact generated form would hold.
  const std::vector<std::string> files = read_lines(pack + ".files");
  const std::vector<std::string> dirs = read_lines(pack + ".dirs");
  if (files.empty()) {
    std::fprintf(stderr, "wordgarden-check-costs: run make-pack first\n");
    return 2;
  }
  const wg::SdlFiles sdl(root);
  long failed = 0;
  const auto t0 = std::chrono::steady_clock::now();
  if (way == "app" || way == "app1") {
    const auto check = [&](std::size_t i) -> std::string {
      const std::string& f = files[i];
      const bool ok =
          is_sound(f) ? sdl.ends(f, 0, 0).has_value() : sdl.ends(f, 512, 64).has_value();
      return ok ? "" : f;
    };
    if (way == "app") {
      failed = !wg::first_failure(files.size(), check).empty();
    } else {
      for (std::size_t i = 0; i < files.size(); ++i) failed += !check(i).empty();
    }
  } else if (way == "stat") {
    for (const auto& f : files) {
      struct stat st {};
      failed += ::stat((root / f).c_str(), &st) != 0;
    }
  } else if (way == "dir") {
    long names = 0;
    for (const auto& d : dirs) {
      DIR* dir = opendir(d.c_str());
      if (!dir) {
        ++failed;
        continue;
      }
      while (readdir(dir)) ++names;
      closedir(dir);
    }
    failed += names < static_cast<long>(files.size());
  } else if (way == "pack") {
    const int fd = open(pack.c_str(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return 1;
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    failed += read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size());
    close(fd);
  } else if (way == "media") {
    const wg::SdlFiles packed(root, wg::media_pack());
    failed += !packed.pack_fault().empty();
    // The credits and licences among the pictures are no entries of the pack.
    for (const auto& f : files)
      failed += !packed.vouches_for(f) && fs::path(f).extension() != ".md" &&
                fs::path(f).extension() != ".txt" && fs::path(f).extension() != ".tsv";
  } else if (way == "json" || way == "parse") {
    const auto text = sdl.read("screens.json");
    failed += !text;
    if (text && way == "parse") {
      simdjson::dom::parser parser;
      simdjson::dom::element doc;
      failed += parser.parse(simdjson::padded_string(*text)).get(doc) != simdjson::SUCCESS;
    }
  } else {
    std::fprintf(stderr, "wordgarden-check-costs: no way '%s'\n", way.c_str());
    return 2;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("way=%s files=%zu folders=%zu ms=%.2f failed=%ld\n", way.c_str(), files.size(),
              dirs.size(), ms, failed);
  return failed ? 1 : 0;
}
