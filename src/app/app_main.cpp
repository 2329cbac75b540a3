#include "app/app_main.hpp"

#include <SDL.h>
#include <locale.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ads/interstitial_pacing.hpp"
#include "app/app_data.hpp"
#include "app/app_probe.hpp"
#include "app/data_dir.hpp"
#include "app/deferred_checks.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/sdl/front_end.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "platform/sdl/quiet_probes.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/sdl_url_opener.hpp"
#include "platform/sdl/standin_ads_view.hpp"
#include "platform/sdl/stderr_log.hpp"
#include "platform/sdl/x11_window_gone.hpp"
#include "platform/standin/standin_ads.hpp"
#include "runtime/seeded_random.hpp"
#include "runtime/start_or_defer.hpp"
#include "runtime/steady_clock.hpp"

namespace {

#ifndef __ANDROID__
// The executable's folder as SDL finds it on each platform (on Linux from /proc/self/exe,
// links resolved); empty where there is none.
std::filesystem::path executable_dir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir;
}
#endif

// With no display to be had, SDL falls back to a video driver that shows nothing (offscreen,
// dummy): the app would run unseen for ever. Only SDL_VIDEODRIVER naming it asks for that, as
// the tests do; SDL reads it as a comma-separated list and matches names in any case.
bool shows_nothing_unasked(const std::string& driver) {
  if (driver != "offscreen" && driver != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return true;
  std::istringstream names(asked);
  for (std::string name; std::getline(names, name, ',');)
    if (SDL_strcasecmp(name.c_str(), driver.c_str()) == 0) return false;
  return true;
}

// A failure's one line; memory running out is named as such, not by its exception's name.
void say_failure(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e))
    std::cerr << "wordgarden: not enough memory to go on (" << e.what() << ")\n";
  else
    std::cerr << "wordgarden: " << e.what() << '\n';
}

using Loading = std::future<std::unique_ptr<wg::AppData>>;

// Runs `job` in the C locale, whatever the process's: SDL's X11 start-up switches the
// process's locale for a moment, and the loaders read numbers.
template <typename Job>
auto in_c_locale(const Job& job) {
  locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c) uselocale(c);
  struct Restore {
    locale_t c;
    ~Restore() {
      if (!c) return;
      uselocale(LC_GLOBAL_LOCALE);
      freelocale(c);
    }
  } restore{c};
  return job();
}

// Reads the data on a thread of its own, so that it loads while SDL opens the display; the
// picture and sound files are looked at later (check_in_background). Where no thread can be
// started, it loads on the main thread when first asked for.
Loading load_in_background(const wg::Files& files) {
  auto load = [&files] {
    return in_c_locale([&files] { return wg::AppData::load_unchecked(files); });
  };
  return wg::start_or_defer(load, [](auto& job) { return std::async(std::launch::async, job); });
}

// Looks at every picture and sound file on a thread of its own while the first screen is
// shown: some 900 files, the most of start-up's system calls. Where no thread can be started,
// the look is made on the main thread when first asked for (at the loop's first step).
std::future<std::string> check_in_background(const wg::AppData& data) {
  auto check = [&data] { return in_c_locale([&data] { return data.files_fault(); }); };
  return wg::start_or_defer(check, [](auto& job) { return std::async(std::launch::async, job); });
}

int run_app(const wg::SdlFiles& files, Loading& loading, wg::AppProbe* probe,
            std::vector<std::string> environment) {
  std::optional<std::string> start;
  if (probe) start = probe->start();
  wg::StderrLog log;
  // The sound device opens while the assets are still loading: with a sound server to talk
  // to, it takes a while of its own.
  wg::MixerSoundPlayer sound(files, log);
  std::unique_ptr<wg::AppData> data;
  std::optional<wg::ScreenId> first;
  try {
    data = loading.get();
#ifdef __GLIBC__
    // The loader's JSON documents are freed by now; their pages go back to the system instead
    // of staying with the loading thread's heap (6 MB of the app's peak).
    malloc_trim(0);
#endif
    if (start) {
      first = data->screens().find(*start);
      if (!first) throw std::runtime_error("no screen is named '" + *start + "' to start on");
    }
  } catch (const std::exception& e) {
    say_failure(e);
    return 1;
  }
  // Every other picture and sound file is looked at while the first screen is shown; the
  // files that screen shows are looked at before it is.
  wg::DeferredChecks checks(check_in_background(*data));
  if (const std::string fault = data->opening_fault(first.value_or(wg::ScreenId{0}));
      !fault.empty()) {
    std::cerr << "wordgarden: " << fault << '\n';
    return 1;
  }

  // The advertising service is the stand-in that behaves like a real one in its test mode.
  wg::StandinAds::Failures failures;
  try {
    if (const char* fail = std::getenv(wg::StandinAds::fail_variable))
      failures = wg::StandinAds::Failures::parse(fail);
  } catch (const std::exception& e) {
    std::cerr << "wordgarden: " << e.what() << '\n';
    return 1;
  }
  wg::StandinAds standin(wg::StandinAds::Timing{}, failures);
  wg::StandinAdsView ad_view(standin, data->screen_data.width, data->screen_data.height);
  // No full-screen advert in the first three minutes, and three minutes at least between two,
  // whatever the service: on Android this wraps the bridge to the advertising library instead
  // (docs/android.md).
  wg::SteadyClock clock;
  wg::InterstitialPacing ads(standin, clock);

  wg::SdlUrlOpener urls(log, std::move(environment));
  // Seeded from the clock, as the components ask for.
  wg::SeededRandom random(std::nullopt);
#ifdef __ANDROID__
  const bool android = true;
#else
  const bool android = false;
#endif

  wg::FrontEndOptions options;
  options.width = data->screen_data.width;
  options.height = data->screen_data.height;
  options.files = &files;
  options.log = &log;
  options.sound = &sound;
  options.overlay = &ad_view;
  // Back acts as the screen's own quit or close button.
  options.back_kinds = {"quit_button", "learn_close_button", "quiz_close_button",
                        "animals_close_button"};
  wg::SoundPlayer& played = probe ? probe->attach(data->screens(), sound) : sound;
  wg::CheckedSound checked_sound(checks, played);
  wg::CheckedLoop checked_loop(checks, probe ? probe->observer() : nullptr);
  options.observer = &checked_loop;
  try {
    wg::FrontEnd front(options);
    wg::Runtime rt(data->screens(), data->kinds,
                   wg::Platform{checked_sound, random, urls, ads, log, android},
                   data->screen_data.width, data->screen_data.height, &front);
    const int status = front.run(rt, first);
    if (!checks.passed()) {
      std::cerr << "wordgarden: " << checks.fault() << '\n';
      return 1;
    }
    if (probe) probe->report(front);
    return status;
  } catch (const std::exception& e) {
    say_failure(e);
    return 1;
  }
}

}  // namespace

int wg::app_main(AppProbe* probe) {
  // The store page opens with the environment the app was given, not the one it sets below
  // for its own libraries.
  std::vector<std::string> environment = wg::current_environment();
#if defined(__linux__) && !defined(__ANDROID__)
  // The app takes no text from the keyboard, so X's input method needs no compose table:
  // without this, SDL's X11 start-up parses the locale's whole table, some 10 ms. Set before any
  // thread starts; a table the user names still counts.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // No bus daemon started, no sound server's folders made where none runs
  // (platform/sdl/quiet_probes.hpp).
  for (const auto& s : wg::quiet_probe_settings(&std::getenv))
    setenv(s.name.c_str(), s.value.c_str(), 0);
#endif
  std::filesystem::path assets;
#ifdef __ANDROID__
  // The empty root: relative paths read the package's assets.
#else
  try {
    assets = wg::find_data_dir(std::getenv("WORDGARDEN_ASSETS"), executable_dir());
  } catch (const std::exception& e) {
    std::cerr << "wordgarden: " << e.what() << '\n';
    return 1;
  }
#endif
  // Every file is read through SDL, which on Android reads the package's assets.
  const wg::SdlFiles files(assets);
  // One file opened here, before the loading threads: on Android SDL makes its asset manager
  // on the first open, without a lock. A file that is missing is the loader's to report.
  wg::prime(files, "settings.json");
  Loading loading = load_in_background(files);
  wg::end_cleanly_when_the_window_goes();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "wordgarden: no display to open a window on (" << SDL_GetError() << ")\n";
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (shows_nothing_unasked(driver ? driver : "")) {
    // A display named but not opened (refused, or no file handle left for its connection) is
    // said as such.
    const char* named = std::getenv("DISPLAY");
    if (!named || !*named) named = std::getenv("WAYLAND_DISPLAY");
    if (named && *named)
      std::cerr << "wordgarden: the display '" << named << "' cannot be opened (SDL chose its '"
                << driver << "' video driver instead, which shows nothing)\n";
    else
      std::cerr << "wordgarden: no display to open a window on (SDL found none and chose its '"
                << driver << "' video driver, which shows nothing)\n";
    SDL_Quit();
    return 1;
  }
  const int status = run_app(files, loading, probe, std::move(environment));
  SDL_Quit();
  return status;
}
