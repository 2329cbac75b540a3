// The window icon: the committed PNG decodes at its size; a missing or broken file is no icon;
// the file handed over is closed in every case.
#include "platform/sdl/window_icon.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

// A file in memory that notes when it is closed.
struct WatchedFile {
  std::string bytes;
  Sint64 pos = 0;
  bool closed = false;

  static WatchedFile& of(SDL_RWops* rw) {
    return *static_cast<WatchedFile*>(rw->hidden.unknown.data1);
  }

  SDL_RWops* open() {
    SDL_RWops* rw = SDL_AllocRW();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = this;
    rw->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<Sint64>(of(rw).bytes.size()); };
    rw->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
      WatchedFile& f = of(rw);
      const Sint64 base = whence == RW_SEEK_SET   ? 0
                          : whence == RW_SEEK_CUR ? f.pos
                                                  : static_cast<Sint64>(f.bytes.size());
      if (base + offset < 0) return -1;
      return f.pos = base + offset;
    };
    rw->read = [](SDL_RWops* rw, void* out, size_t size, size_t count) -> size_t {
      WatchedFile& f = of(rw);
      const auto left = static_cast<Sint64>(f.bytes.size()) - f.pos;
      if (size == 0 || left <= 0) return 0;
      const size_t n = std::min(count, static_cast<size_t>(left) / size);
      std::memcpy(out, f.bytes.data() + f.pos, n * size);
      f.pos += static_cast<Sint64>(n * size);
      return n;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* rw) -> int {
      of(rw).closed = true;
      SDL_FreeRW(rw);
      return 0;
    };
    return rw;
  }
};

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each call closes its file, whether it holds the icon, no picture, or nothing.
TEST_F(WindowIcon, SettingItClosesTheFile) {
  const WindowPtr window(SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
  ASSERT_TRUE(window) << SDL_GetError();
  const std::string icon = read_file(icon_file);
  ASSERT_FALSE(icon.empty());
  for (const std::string& bytes :
       {icon, std::string("\x89PNG\r\n\x1a\n but no picture"), std::string()}) {
    WatchedFile file{bytes};
    set_window_icon(window.get(), file.open());
    EXPECT_TRUE(file.closed) << bytes.size() << " bytes";
    WatchedFile again{bytes};
    set_window_icon(nullptr, again.open());
    EXPECT_TRUE(again.closed) << bytes.size() << " bytes, no window";
  }
  set_window_icon(window.get(), nullptr);
}

}  // namespace
}  // namespace wg
