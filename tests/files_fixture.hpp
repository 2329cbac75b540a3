// Sets of files for the tests of the `Files` readers and of loading through them: a small set
// every reader must read alike, the source assets copied into memory, and a summary of loaded
// data to compare two loads by.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/app_data.hpp"
#include "content/memory_files.hpp"
#include "runtime/files.hpp"
#include "runtime/kind.hpp"

namespace wg::test {

// Bytes of every value, a zero among them, and more of them than one read of a reader's first
// part, so that no reader can stop early or lose a byte at a boundary.
inline std::string long_bytes() {
  std::string s;
  for (std::size_t i = 0; i < (std::size_t{1} << 17) + 5; ++i)
    s.push_back(static_cast<char>((i * 7 + i / 251) & 0xff));
  return s;
}

inline MemoryFiles::Map sample_files() {
  return {{"settings.json", R"({"store_url":"https://x.org"})"},
          {"empty.txt", ""},
          {"one.bin", std::string(1, '\0')},
          {"pictures/words/cat.svg", "<svg viewBox=\"0 0 10 10\"></svg>\n"},
          {"sounds/long.ogg", long_bytes()}};
}

// Writes the files below `dir`.
inline void write_folder(const std::filesystem::path& dir, const MemoryFiles::Map& files) {
  for (const auto& [path, bytes] : files) {
    std::filesystem::create_directories((dir / path).parent_path());
    std::ofstream(dir / path, std::ios::binary) << bytes;
  }
}

// Every file below `dir`, by its path below it.
inline MemoryFiles memory_copy(const std::filesystem::path& dir) {
  MemoryFiles::Map files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[e.path().lexically_relative(dir).generic_string()] = bytes.str();
  }
  return MemoryFiles(std::move(files));
}

// Checks that `files`, holding sample_files() (and, as a folder, the directories between
// them), reads each whole and at its ends as written, and refuses what is no file; with
// `sizes_directories`, a directory may give a size alone.
inline void expect_reads_samples(const Files& files, const std::string& reader,
                                 bool sizes_directories = false) {
  for (const auto& [path, bytes] : sample_files()) {
    const std::string where = reader + " " + path;
    EXPECT_EQ(files.read(path), bytes) << where;
    const struct {
      std::size_t head, tail;
    } looks[] = {{0, 0}, {4, 0}, {0, 6}, {3, 5}, {512, 64}, {1 << 20, 1 << 20}};
    for (const auto& l : looks) {
      const auto ends = files.ends(path, l.head, l.tail);
      ASSERT_TRUE(ends) << where;
      EXPECT_EQ(ends->size, bytes.size()) << where;
      EXPECT_EQ(ends->head, bytes.substr(0, l.head)) << where << " head " << l.head;
      EXPECT_EQ(ends->tail, bytes.substr(bytes.size() - std::min(bytes.size(), l.tail)))
          << where << " tail " << l.tail;
    }
  }
  const struct {
    const char* path;
    bool directory;
  } nones[] = {{"missing.json", false}, {"sounds/missing.ogg", false}, {"settings.json/x", false},
               {"pictures", true},      {"pictures/words", true},      {"", true}};
  for (const auto& none : nones) {
    const std::string where = reader + " '" + none.path + "'";
    EXPECT_FALSE(files.read(none.path)) << where;
    if (!(none.directory && sizes_directories)) {
      EXPECT_FALSE(files.ends(none.path, 0, 0)) << where;
    }
    EXPECT_FALSE(files.ends(none.path, 1, 0)) << where;
    EXPECT_FALSE(files.ends(none.path, 0, 1)) << where;
    EXPECT_FALSE(files.ends(none.path, 512, 64)) << where;
  }
}

// What the app would run on: the settings, the design size, every screen with its placements
// and the pictures of their kinds, and the sounds.
inline std::string summary(const AppData& d) {
  std::ostringstream s;
  s.precision(17);
  s << d.settings.store_url << ' ' << d.settings.banner_id << ' ' << d.settings.interstitial_id
    << '\n'
    << d.screen_data.width << 'x' << d.screen_data.height << '\n';
  for (const auto& screen : d.screens().all()) {
    s << screen.name << ':';
    for (const auto& p : screen.placements) {
      s << ' ' << p.kind->name() << '@' << p.x << ',' << p.y << ',' << p.xscale << ',' << p.yscale
        << ',' << p.depth;
      for (const auto& l : p.kind->picture().layers)
        s << '[' << static_cast<int>(l.type) << l.image << l.text << l.fill << ']';
    }
    s << '\n';
  }
  for (const auto& sound : d.sounds) s << sound << ' ';
  return s.str();
}

}  // namespace wg::test
