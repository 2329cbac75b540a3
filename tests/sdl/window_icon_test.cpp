// The window icon: the committed PNG decodes at its size; a missing or broken file is no icon.
#include "platform/sdl/window_icon.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace wg {
namespace {

const std::string icon_file = std::string(WG_SOURCE_ASSETS) + "/icon/wordgarden.png";

class WindowIcon : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(WindowIcon, TheCommittedIconDecodesAtItsSize) {
  const SurfacePtr icon = load_window_icon(SDL_RWFromFile(icon_file.c_str(), "rb"));
  ASSERT_TRUE(icon) << IMG_GetError();
  EXPECT_EQ(icon->w, 128);
  EXPECT_EQ(icon->h, 128);
  EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(icon->format->format));
}

TEST_F(WindowIcon, NoFileOrNoPictureIsNoIcon) {
  static const char not_png[] = "\x89PNG\r\n\x1a\n but not a picture";
  EXPECT_FALSE(load_window_icon(nullptr));
  EXPECT_FALSE(load_window_icon(SDL_RWFromConstMem(not_png, sizeof not_png)));
  EXPECT_FALSE(load_window_icon(SDL_RWFromConstMem(not_png, 0)));
}

// Each call closes its file, also when it holds no picture (the sanitizer build sees a leak).
TEST_F(WindowIcon, SettingItClosesTheFileWhateverItHolds) {
  const WindowPtr window(SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
  ASSERT_TRUE(window) << SDL_GetError();
  set_window_icon(window.get(), SDL_RWFromFile(icon_file.c_str(), "rb"));
  set_window_icon(window.get(), SDL_RWFromFile("/nonexistent/icon.png", "rb"));
  set_window_icon(window.get(), SDL_RWFromConstMem("x", 1));
  set_window_icon(nullptr, SDL_RWFromFile(icon_file.c_str(), "rb"));
}

}  // namespace
}  // namespace wg
