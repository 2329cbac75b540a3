// The readers of the assets, a folder and a set in memory, read alike; the loaders read only
// through them, so a set of assets in memory loads as the folder does, and a fault in it is
// named by its file and its entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "content/memory_files.hpp"
#include "files_fixture.hpp"
#include "load_error_of.hpp"

namespace wg {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "wg-files-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

TEST(Files, AFolderAndMemoryReadTheSameBytesAndRefuseWhatIsNoFile) {
  TempFolder folder;
  test::write_folder(folder.dir(), test::sample_files());
  const FolderFiles on_disk(folder.dir());
  test::expect_reads_samples(on_disk, "folder");
  EXPECT_EQ(on_disk.name("sounds/long.ogg"), (folder.dir() / "sounds/long.ogg").string());

  const MemoryFiles in_memory(test::sample_files());
  test::expect_reads_samples(in_memory, "memory");
  EXPECT_EQ(in_memory.name("sounds/long.ogg"), "sounds/long.ogg");
}

const MemoryFiles& source_in_memory() {
  static const MemoryFiles files = test::memory_copy(WG_SOURCE_DIR "/assets");
  return files;
}

TEST(LoadFromMemory, GivesTheSameDataAsTheFolder) {
  const FolderFiles folder(WG_SOURCE_DIR "/assets");
  const auto from_folder = AppData::load(folder);
  const auto from_memory = AppData::load(source_in_memory());
  EXPECT_EQ(from_memory->screens().size(), 1247u);
  EXPECT_EQ(test::summary(*from_memory), test::summary(*from_folder));
}

struct BrokenCase {
  const char* what;
  std::function<void(MemoryFiles&)> change;
  const char* message;  // the whole message
};

TEST(LoadFromMemory, TheFirstFaultNamesTheFileAndTheEntry) {
  const auto half = [](MemoryFiles& f, const char* path) {
    const std::string bytes = *f.read(path);
    f.put(path, bytes.substr(0, bytes.size() / 2));
  };
  const BrokenCase cases[] = {
      {"no settings", [](MemoryFiles& f) { f.erase("settings.json"); },
       "settings.json: cannot be read"},
      {"a settings file without a key",
       [](MemoryFiles& f) {
         f.put("settings.json", R"({"store_url":"https://x.org","interstitial_id":"i"})");
       },
       "settings.json: missing field 'banner_id'"},
      {"a store address that is not https",
       [](MemoryFiles& f) {
         f.put("settings.json", R"({"store_url":"http://x.org","banner_id":"b",)"
                                R"("interstitial_id":"i"})");
       },
       "settings.json: setting 'store_url' must be an https address: it does not start with "
       "https://"},
      {"no learn table of a category", [](MemoryFiles& f) { f.erase("content/learn/fruits.json"); },
       "content/learn/fruits.json: cannot be read"},
      {"no screen data", [](MemoryFiles& f) { f.erase("screens.json"); },
       "screens.json: cannot be read"},
      {"a missing picture", [](MemoryFiles& f) { f.erase("pictures/words/cat.svg"); },
       "screens.json: picture 'card:cat' layer 1: image file 'pictures/words/cat.svg' is missing"},
      {"a truncated picture", [&](MemoryFiles& f) { half(f, "pictures/words/cat.svg"); },
       "screens.json: picture 'card:cat' layer 1: image file 'pictures/words/cat.svg' is not a "
       "whole SVG or PNG file"},
      {"a PNG cut off after its signature",
       [](MemoryFiles& f) { f.put("pictures/words/cat.svg", "\x89PNG\r\n\x1a\n0123456789"); },
       "screens.json: picture 'card:cat' layer 1: image file 'pictures/words/cat.svg' is not a "
       "whole SVG or PNG file"},
      {"a missing sound", [](MemoryFiles& f) { f.erase("sounds/snd_alphabet_q.ogg"); },
       "sounds/snd_alphabet_q.ogg: missing: no recording for sound 'snd_alphabet_q'"},
      {"of three missing sounds, the first in order",
       [](MemoryFiles& f) {
         for (const char* s :
              {"sounds/snd_zebra.ogg", "sounds/snd_alphabet_b.ogg", "sounds/snd_mango.ogg"})
           f.erase(s);
       },
       "sounds/snd_alphabet_b.ogg: missing: no recording for sound 'snd_alphabet_b'"},
  };
  for (const auto& c : cases) {
    MemoryFiles files = source_in_memory();
    c.change(files);
    EXPECT_EQ(test::load_error([&] { AppData::load(files); }), c.message) << c.what;
  }
}

TEST(LoadFromMemory, TextThatIsNoJsonIsNamedWithItsFile) {
  MemoryFiles files = source_in_memory();
  files.put("content/menus.json", "{\"intro\": ");
  const std::string msg = test::load_error([&] { AppData::load(files); });
  EXPECT_EQ(msg.rfind("content/menus.json: not valid JSON: ", 0), 0u) << msg;
}

}  // namespace
}  // namespace wg
