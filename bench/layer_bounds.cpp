// What the painter costs when the screen data asks for a layer far beyond any window, with the
// start-up checks left out: the real main menu drawn in a window of W x H pixels after one of
// its components is changed by hand. Prints the time of each of the first frames, the rasters
// made, the texture cache's bytes and the process's peak memory.
//
//   layer_bounds CASE [W H]    CASE: plain, image-scale-100, layer-size-1e308,
//                                    shape-scale-100000, shape-wide-100000 (that scale across
//                                    only), png PATH (a PNG put in an image's place)
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/app_data.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/screen_painter.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace {

struct PrintLog : wg::Log {
  void line(std::string_view l) override { std::cout << "  log: " << l << '\n'; }
};

// The first live component with an image layer (or with `image` false, a shape layer), and
// that layer's index; null when there is none.
std::pair<wg::Component*, std::size_t> find_layer(wg::Runtime& rt, bool image) {
  for (const auto& c : rt.components()) {
    const auto& layers = c->kind().picture().layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const bool is_image = layers[i].type == wg::Layer::Type::image;
      const bool is_shape = layers[i].type == wg::Layer::Type::round_rect ||
                            layers[i].type == wg::Layer::Type::ellipse;
      if (c->alive() && (image ? is_image : is_shape)) return {c.get(), i};
    }
  }
  return {nullptr, 0};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: layer_bounds CASE [W H]\n";
    return 2;
  }
  const std::string what = argv[1];
  int argi = 2;
  std::string png;
  if (what == "png") {
    if (argc < 3) return 2;
    png = argv[argi++];
  }
  const int w = argc > argi + 1 ? std::atoi(argv[argi]) : 2560;
  const int h = argc > argi + 1 ? std::atoi(argv[argi + 1]) : 1600;

  const wg::SdlFiles files(WG_SOURCE_ASSETS);
  const auto data = wg::AppData::load(files);
  std::ostream sink(nullptr);
  wg::Trace trace(sink);
  wg::RecordingSound sound(trace);
  wg::RecordingUrls urls(trace);
  wg::RecordingLog rlog(trace);
  wg::RecordingAds ads(trace);
  wg::SeededRandom random(1);
  wg::Runtime rt(data->screens(), data->kinds, wg::Platform{sound, random, urls, ads, rlog, false},
                 data->screen_data.width, data->screen_data.height);
  rt.start(data->screens().find("rm_main_menu"));

  // A PNG in an image's place is read from a folder of its own beside the font.
  std::filesystem::path root = WG_SOURCE_ASSETS;
  if (!png.empty()) {
    root = std::filesystem::temp_directory_path() / ("layer_bounds." + std::to_string(getpid()));
    std::filesystem::create_directories(root / "pictures");
    std::filesystem::create_directory_symlink(std::filesystem::absolute(WG_SOURCE_ASSETS) / "fonts",
                                              root / "fonts");
    std::filesystem::copy_file(png, root / "pictures/big.png");
  }
  const wg::SdlFiles painter_files(root);

  const bool image = what == "image-scale-100" || what == "layer-size-1e308" || what == "png";
  if (what != "plain") {
    auto [c, layer] = find_layer(rt, image);
    if (!c) {
      std::cerr << "layer_bounds: no such layer on the main menu\n";
      return 1;
    }
    wg::Picture p = c->kind().picture();
    if (what == "image-scale-100") c->xscale = c->yscale = 100;
    if (what == "shape-scale-100000") c->xscale = c->yscale = 1e5;
    if (what == "shape-wide-100000") c->xscale = 1e5;
    if (what == "layer-size-1e308") p.layers[layer].w = p.layers[layer].h = 1e308;
    if (what == "png") p.layers[layer].image = "pictures/big.png";
    data->kinds.get(c->kind().name())->set_picture(p);
  }

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  PrintLog log;
  {
    wg::ScreenPainter painter(renderer, painter_files, log);
    const wg::Letterbox box =
        wg::fit_letterbox(data->screen_data.width, data->screen_data.height, w, h);
    std::cout << what << " in " << w << "x" << h << ":";
    for (int f = 0; f < 3; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      painter.draw(rt, box);
      SDL_RenderFlush(renderer);
      const auto t1 = std::chrono::steady_clock::now();
      std::printf(" frame %d %.1f ms;", f,
                  std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf(" rasters %zu, cache %.1f MB, peak %.1f MB\n", painter.rasterised(),
                painter.texture_bytes() / 1e6, use.ru_maxrss / 1024.0);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  if (!png.empty()) std::filesystem::remove_all(root);
  return 0;
}
