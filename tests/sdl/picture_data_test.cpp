// Every picture file the screen data names loads through the very loader the app draws with,
// at a small size, and shows something.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "app/app_data.hpp"
#include "platform/sdl/sdl_files.hpp"

namespace wg {
namespace {

TEST(PictureData, EveryImageTheScreensNameLoadsAndHasVisiblePixels) {
  const SdlFiles assets(WG_SOURCE_ASSETS);
  auto data = AppData::load(assets);
  std::set<std::string> files;
  for (const auto& [name, kind] : data->kinds.made()) {
    for (const auto& layer : kind->picture().layers) {
      if (layer.type == Layer::Type::image) files.insert(layer.image);
    }
  }
  ASSERT_GT(files.size(), 400u);
  for (const auto& file : files) {
    const RwPtr rw = assets.open(file);
    ASSERT_NE(rw, nullptr) << file;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw.get(), 96, 96);
    ASSERT_NE(s, nullptr) << file << ": " << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    int visible = 0;
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      for (int x = 0; x < rgba->w; ++x) visible += px[y * rgba->pitch + x * 4 + 3] > 32;
    }
    EXPECT_GT(visible, rgba->w * rgba->h / 20) << file << " is nearly empty";
    EXPECT_GE(std::min(rgba->w, rgba->h), 48) << file << " is far from square";
    SDL_FreeSurface(rgba);
  }
}

}  // namespace
}  // namespace wg
