// The app in a browser page (wordgarden-web): the same data, kinds, runtime and drawing as the
// desktop app, driven by the browser's frame callback instead of a loop of its own.
//
// The assets are Emscripten's preloaded files under /assets, read through SDL like everywhere
// else; they load on the page's one thread before the window opens. The window is the page's
// canvas, which the page sizes; SDL follows its size, and the front end letterboxes into it.
// Adverts: none (WebAds); the store page opens in a new tab (WebUrlOpener). With --trace (the page
// passes it for "?trace") every screen open and every sound is written to standard output, which
// the page's console shows, and the page's test hook may ask where a component lies (wg_box) and
// which screen is open (wg_screen).
#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "ads/interstitial_pacing.hpp"
#include "app/app_data.hpp"
#include "platform/sdl/front_end.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/web/console_log.hpp"
#include "platform/web/page_box.hpp"
#include "platform/web/trace_listener.hpp"
#include "platform/web/traced_sound.hpp"
#include "platform/web/web_ads.hpp"
#include "platform/web/web_url_opener.hpp"
#include "runtime/seeded_random.hpp"
#include "runtime/steady_clock.hpp"

namespace {

// Everything the page's app holds, alive from start-up until the app ends; built in the order
// of its members, each from those before it.
struct WebApp {
  wg::SdlFiles files{"/assets", wg::media_pack()};
  wg::ConsoleLog log;
  std::unique_ptr<wg::AppData> data;
  std::optional<wg::MixerSoundPlayer> sound;
  std::optional<wg::TracedSound> traced;
  wg::WebAds web_ads;
  wg::SteadyClock clock;
  std::optional<wg::InterstitialPacing> ads;
  std::optional<wg::WebUrlOpener> urls;
  wg::SeededRandom random{std::nullopt};
  std::optional<wg::FrontEnd> front;
  std::optional<wg::TraceListener> tap;
  std::optional<wg::Runtime> rt;
};

// Throws what the data, the window or the renderer cannot do.
void build(WebApp& app, bool trace) {
  // The pack's opening is the look at every picture and sound in it.
  if (const std::string fault = app.files.pack_fault(); !fault.empty())
    throw std::runtime_error(fault);
  app.data = wg::AppData::load(app.files);
  // The browser starts the page's audio suspended; SDL resumes it at the first touch, click or
  // key. Sounds played before that are not heard, and nothing waits for them.
  app.sound.emplace(app.files, app.log);
  wg::SoundPlayer* played = &*app.sound;
  if (trace) played = &app.traced.emplace(*app.sound, std::cout);
  // No full-screen advert in the first three minutes, as around any service.
  app.ads.emplace(app.web_ads, app.clock);
  app.urls.emplace(app.log);

  wg::FrontEndOptions options;
  options.width = app.data->screen_data.width;
  options.height = app.data->screen_data.height;
  options.files = &app.files;
  options.log = &app.log;
  options.sound = &*app.sound;
  app.front.emplace(options);
  wg::RuntimeListener* listener = &*app.front;
  if (trace) listener = &app.tap.emplace(*app.front, std::cout);
  app.rt.emplace(app.data->screens(), app.data->kinds,
                 wg::Platform{*played, app.random, *app.urls, *app.ads, app.log, false},
                 app.data->screen_data.width, app.data->screen_data.height, listener);
  app.front->start(*app.rt);
}

// One display frame. When the app has ended (the main menu's quit button) the loop stops, the
// window and the sound close, and the page shows its own end picture.
void run_frame(void* arg) {
  auto* app = static_cast<WebApp*>(arg);
  if (app->front->frame()) return;
  emscripten_cancel_main_loop();
  EM_ASM({ Module.wgApp = 0; });
  delete app;
  SDL_Quit();
  EM_ASM({
    if (Module.wgEnded) Module.wgEnded();
  });
}

}  // namespace

extern "C" {

// `handle` is the app the page was given (Module.wgApp), or 0.

// The open screen's name, or null before start-up and after the end.
EMSCRIPTEN_KEEPALIVE const char* wg_screen(const void* handle) {
  const auto* app = static_cast<const WebApp*>(handle);
  return app && app->rt ? app->rt->current_screen_name().c_str() : nullptr;
}

// Writes x, y, w, h in CSS pixels of the canvas to out[0..3] and returns 1, or returns 0 when
// the open screen has no live component of the kind.
EMSCRIPTEN_KEEPALIVE int wg_box(const void* handle, const char* kind, double* out) {
  const auto* app = static_cast<const WebApp*>(handle);
  if (!app || !app->rt || !kind || !out) return 0;
  const auto box =
      wg::page_box(*app->rt, kind, app->front->design_to_pixels(), app->front->pixels_per_point());
  if (!box) return 0;
  out[0] = box->x;
  out[1] = box->y;
  out[2] = box->w;
  out[3] = box->h;
  return 1;
}

}  // extern "C"

int main(int argc, char** argv) {
  bool trace = false;
  for (int i = 1; i < argc; ++i) trace = trace || std::string_view(argv[i]) == "--trace";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "wordgarden: no canvas to draw on (" << SDL_GetError() << ")\n";
    return 1;
  }
  auto app = std::make_unique<WebApp>();
  try {
    build(*app, trace);
  } catch (const std::exception& e) {
    std::cerr << "wordgarden: " << e.what() << '\n';
    app.reset();
    SDL_Quit();
    EM_ASM({
      if (Module.wgFailed) Module.wgFailed();
    });
    return 1;
  }
  EM_ASM(
      {
        Module.wgApp = $0;
        if (Module.wgStarted) Module.wgStarted();
      },
      app.get());
  // The browser's frame callback (0: its own rate); the app is freed when it ends. main does
  // not return: the loop goes on from the browser's event loop.
  emscripten_set_main_loop_arg(run_frame, app.release(), 0, 1);
  return 0;
}
