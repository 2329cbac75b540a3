// The app's reader, SDL_RWops underneath, reads as the folder reader does, and the source
// assets load through it to the same screens as through the folder.
#include "platform/sdl/sdl_files.hpp"

#include <gtest/gtest.h>

#include "../files_fixture.hpp"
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

TEST(SdlFiles, TheSourceAssetsLoadToTheSameScreensAsThroughTheFolder) {
  const SdlFiles through_sdl(WG_SOURCE_ASSETS);
  const FolderFiles folder(WG_SOURCE_ASSETS);
  const auto data = AppData::load(through_sdl);
  EXPECT_EQ(data->screens().size(), 1247u);
  EXPECT_EQ(test::summary(*data), test::summary(*AppData::load(folder)));
}

}  // namespace
}  // namespace wg
