// The app's reader, SDL_RWops underneath, reads as the folder reader does, and the source
// assets load through it to the same screens as through the folder; priming opens a file and
// closes it.
#include "platform/sdl/sdl_files.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../files_fixture.hpp"
#include "../load_error_of.hpp"
#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "temp_assets.hpp"

namespace wg {
namespace {

TEST(SdlFiles, ReadsTheSameBytesAsWrittenAndRefusesWhatIsNoFile) {
  const test::TempAssets folder;
  test::write_folder(folder.dir(), test::sample_files());
  const SdlFiles files(folder.dir());
  test::expect_reads_samples(files, "SDL");
  EXPECT_EQ(files.name("sounds/long.ogg"), (folder.dir() / "sounds/long.ogg").string());

  const RwPtr rw = files.open("sounds/long.ogg");
  ASSERT_TRUE(rw) << SDL_GetError();
  EXPECT_EQ(SDL_RWsize(rw.get()), static_cast<Sint64>(test::long_bytes().size()));
  EXPECT_FALSE(files.open("sounds/missing.ogg"));
}

// A folder in place of a data file is refused as one, not read as an empty file (a directory
// opened through SDL may claim a size of 0), and a missing file as missing.
TEST(SdlFiles, AFolderInPlaceOfADataFileIsNamedAsOne) {
  const test::TempAssets folder;
  std::filesystem::create_directories(folder.dir() / "settings.json");
  const SdlFiles files(folder.dir());
  EXPECT_FALSE(files.read("settings.json"));
  EXPECT_EQ(files.fault("settings.json"), "it is a folder");
  EXPECT_EQ(files.fault("screens.json"), "");
  const std::string name = files.name("settings.json");
  EXPECT_EQ(test::load_error([&] { AppData::load(files); }),
            name + ": cannot be read: it is a folder");
}

// With the file table full, a read fails with the system's reason, and says it even when a
// handle has been freed (by another thread) before the reason is asked for: then the file
// itself opens again, and only the failed read's errno tells why. In a child process, whose
// limit on open files is lowered to what it holds.
TEST(SdlFiles, AFullFileTableIsNamedAsSuchEvenWhenAHandleIsFreedMeanwhile) {
  const test::TempAssets folder;
  folder.write("screens.json", "{}");
  const SdlFiles sdl(folder.dir());
  const FolderFiles plain(folder.dir());
  struct Case {
    const char* what;
    const Files& files;
    bool whole;  // read(), else ends()
  };
  const Case cases[] = {{"SDL, whole", sdl, true},
                        {"SDL, its ends", sdl, false},
                        {"folder, whole", plain, true},
                        {"folder, its ends", plain, false}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          // Once with handles to spare, so that a sanitizer's first look at the reader's types
          // (which needs a handle of its own) is behind it.
          c.whole ? static_cast<void>(c.files.read("screens.json"))
                  : static_cast<void>(c.files.ends("screens.json", 64, 64));
          rlimit limit{};
          getrlimit(RLIMIT_NOFILE, &limit);
          const rlimit before = limit;
          const int next = dup(0);  // the lowest handle free: no more may be opened
          close(next);
          limit.rlim_cur = static_cast<rlim_t>(next);
          setrlimit(RLIMIT_NOFILE, &limit);
          const bool failed =
              c.whole ? !c.files.read("screens.json") : !c.files.ends("screens.json", 64, 64);
          setrlimit(RLIMIT_NOFILE, &before);
          const std::string why = c.files.fault("screens.json");
          std::fprintf(stderr, "failed %d: %s\n", failed ? 1 : 0, why.c_str());
          std::_Exit(failed && why == "Too many open files" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << c.what;
  }
}

TEST(SdlFiles, TheSourceAssetsLoadToTheSameScreensAsThroughTheFolder) {
  const SdlFiles through_sdl(WG_SOURCE_ASSETS);
  const FolderFiles folder(WG_SOURCE_ASSETS);
  const auto data = AppData::load(through_sdl);
  EXPECT_EQ(data->screens().size(), 1247u);
  EXPECT_EQ(test::summary(*data), test::summary(*AppData::load(folder)));
}

// The open file descriptors of this process; none where /proc cannot tell.
std::size_t open_descriptors() {
  std::error_code ec;
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

TEST(SdlFiles, PrimingOpensAFileAndClosesItAgain) {
  struct Case {
    const char* what;
    std::filesystem::path root;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"the source assets", WG_SOURCE_ASSETS, true},
      {"a root that does not exist", std::filesystem::path(WG_SOURCE_ASSETS) / "missing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = open_descriptors();
    EXPECT_EQ(prime(SdlFiles(c.root), "settings.json"), c.opened);
    EXPECT_EQ(open_descriptors(), before);
  }
}

}  // namespace
}  // namespace wg
