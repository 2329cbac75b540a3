// The app's reader with a pack: the pictures and sounds read from its entries as from loose
// files, each entry a stream of its own; the build's pack holds exactly the source pictures
// and sounds, byte for byte, and the data loads through it as through the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "../files_fixture.hpp"
#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "content/pack_index.hpp"
#include "content/picture_file.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "temp_assets.hpp"

namespace wg {
namespace {

std::filesystem::path build_assets() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets";
}

bool packed(const std::string& path) {
  return path.rfind("pictures/", 0) == 0 || path.rfind("sounds/", 0) == 0;
}

// The samples' pictures and sounds in media.pack, the rest as loose files.
void write_packed(const test::TempAssets& folder, const MemoryFiles::Map& files) {
  std::vector<PackIndex::Item> items;
  std::string bytes;
  MemoryFiles::Map loose;
  for (const auto& [path, b] : files) {
    if (!packed(path)) {
      loose[path] = b;
      continue;
    }
    items.push_back({path, b.size()});
    bytes += b;
  }
  test::write_folder(folder.dir(), loose);
  folder.write("media.pack", PackIndex::write(items) + bytes);
}

std::string read_stream(SDL_RWops* rw, std::size_t count) {
  std::string out(count, '\0');
  out.resize(SDL_RWread(rw, out.data(), 1, count));
  return out;
}

TEST(PackFiles, ReadsTheSameBytesAsLooseFilesAndRefusesWhatIsNoFile) {
  const test::TempAssets folder;
  write_packed(folder, test::sample_files());
  // A loose file in a packed folder is not read: the pack alone holds its folders.
  folder.write("pictures/words/dog.svg", "<svg viewBox=\"0 0 10 10\"></svg>\n");
  const SdlFiles files(folder.dir(), media_pack());
  EXPECT_EQ(files.pack_fault(), "");
  test::expect_reads_samples(files, "pack");
  EXPECT_FALSE(files.read("pictures/words/dog.svg"));
  EXPECT_FALSE(files.open("pictures/words/dog.svg"));
  EXPECT_EQ(picture_file_fault(files, "pictures/words/dog.svg"), "is missing");
  EXPECT_TRUE(files.vouches_for("pictures/words/cat.svg"));
  EXPECT_TRUE(files.vouches_for("sounds/long.ogg"));
  EXPECT_FALSE(files.vouches_for("pictures/words/dog.svg"));
  EXPECT_FALSE(files.vouches_for("settings.json"));
  const std::string pack = (folder.dir() / "media.pack").string();
  EXPECT_EQ(files.name("sounds/long.ogg"), pack + ", entry sounds/long.ogg");
  EXPECT_EQ(files.name("settings.json"), (folder.dir() / "settings.json").string());
  // Without a pack the same folder's pictures are its loose files.
  EXPECT_TRUE(SdlFiles(folder.dir()).read("pictures/words/dog.svg"));
  EXPECT_FALSE(SdlFiles(folder.dir()).vouches_for("pictures/words/cat.svg"));
}

// Each stream has its own position: seeks from the start, the position and the end, reads
// that stop at the entry's end, whatever another stream of the same pack does meanwhile.
TEST(PackFiles, EachEntryIsAStreamOfItsOwnBytes) {
  const test::TempAssets folder;
  write_packed(folder, test::sample_files());
  const SdlFiles files(folder.dir(), media_pack());
  const std::string bytes = test::long_bytes();
  const RwPtr a = files.open("sounds/long.ogg");
  const RwPtr b = files.open("pictures/words/cat.svg");
  ASSERT_TRUE(a && b) << SDL_GetError();
  EXPECT_EQ(SDL_RWsize(a.get()), static_cast<Sint64>(bytes.size()));
  EXPECT_EQ(read_stream(a.get(), 10), bytes.substr(0, 10));
  EXPECT_EQ(read_stream(b.get(), 4), "<svg");
  EXPECT_EQ(read_stream(a.get(), 5), bytes.substr(10, 5));
  EXPECT_EQ(SDL_RWseek(a.get(), 100, RW_SEEK_CUR), 115);
  EXPECT_EQ(read_stream(a.get(), 3), bytes.substr(115, 3));
  EXPECT_EQ(SDL_RWseek(a.get(), -4, RW_SEEK_END), static_cast<Sint64>(bytes.size() - 4));
  EXPECT_EQ(read_stream(a.get(), 100), bytes.substr(bytes.size() - 4));
  EXPECT_EQ(read_stream(a.get(), 1), "");
  EXPECT_EQ(SDL_RWseek(a.get(), 7, RW_SEEK_SET), 7);
  EXPECT_EQ(read_stream(a.get(), bytes.size()), bytes.substr(7));
  EXPECT_LT(SDL_RWseek(a.get(), -1, RW_SEEK_SET), 0);
  // Items that do not all fit are not read in part.
  std::string two(2, '\0');
  SDL_RWseek(a.get(), -3, RW_SEEK_END);
  EXPECT_EQ(SDL_RWread(a.get(), two.data(), 2, 2), 1u);
  EXPECT_EQ(SDL_RWwrite(a.get(), "x", 1, 1), 0u);
  EXPECT_EQ(read_stream(b.get(), 100), " viewBox=\"0 0 10 10\"></svg>\n");
}

// Without its pack, or with a broken one, every picture and sound reads as unreadable for the
// pack's reason, and the pack's fault names the pack.
TEST(PackFiles, APackMissingOrBrokenIsTheReasonEveryEntryCannotBeRead) {
  const test::TempAssets folder;
  write_packed(folder, test::sample_files());
  std::filesystem::rename(folder.dir() / "media.pack", folder.dir() / "other.pack");
  const std::string pack = (folder.dir() / "media.pack").string();
  const SdlFiles files(folder.dir(), media_pack());
  EXPECT_EQ(files.pack_fault(), pack + ": missing: the pictures and sounds are read from it");
  EXPECT_FALSE(files.read("sounds/long.ogg"));
  EXPECT_FALSE(files.vouches_for("sounds/long.ogg"));
  EXPECT_EQ(picture_file_fault(files, "pictures/words/cat.svg"),
            "cannot be read: " + files.pack_fault());
  EXPECT_TRUE(files.read("settings.json"));

  std::filesystem::create_directory(folder.dir() / "media.pack");
  EXPECT_EQ(SdlFiles(folder.dir(), media_pack()).pack_fault(),
            pack + ": cannot be read: it is a folder");
}

TEST(PackFiles, TheBuildsPackHoldsEverySourcePictureAndSoundByteForByte) {
  const SdlFiles files(build_assets(), media_pack());
  ASSERT_EQ(files.pack_fault(), "");
  const FolderFiles source(WG_SOURCE_ASSETS);
  std::set<std::string> expected;
  for (const char* folder : {"pictures", "sounds"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(source.root() / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".svg" || ext == ".png" || ext == ".ogg")
        expected.insert(e.path().lexically_relative(source.root()).generic_string());
    }
  std::string fault;
  const auto index = PackIndex::parse(*FolderFiles(build_assets()).read("media.pack"),
                                      std::filesystem::file_size(build_assets() / "media.pack"),
                                      "media.pack", fault);
  ASSERT_TRUE(index) << fault;
  std::set<std::string> entries;
  for (const PackEntry& e : index->entries()) entries.insert(e.path);
  EXPECT_EQ(entries, expected);
  for (const std::string& path : expected) {
    EXPECT_TRUE(files.vouches_for(path)) << path;
    EXPECT_EQ(files.read(path), source.read(path)) << path;
  }
}

// The data loads through the pack to the same screens as through the folder, and the look at
// every picture and sound passes on the pack's word alone.
TEST(PackFiles, TheSourceAssetsLoadToTheSameScreensThroughThePack) {
  const SdlFiles files(build_assets(), media_pack());
  const FolderFiles folder(WG_SOURCE_ASSETS);
  const auto through_pack = AppData::load(files);
  const auto through_folder = AppData::load(folder);
  EXPECT_EQ(test::summary(*through_pack), test::summary(*through_folder));
  for (const ImageFile& f : through_pack->screen_data.images)
    EXPECT_TRUE(files.vouches_for(f.image)) << f.image;
  EXPECT_EQ(through_pack->files_fault(), "");
}

}  // namespace
}  // namespace wg
