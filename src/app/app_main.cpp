#include "app/app_main.hpp"

#include <SDL.h>
#include <locale.h>
#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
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
#include "content/compact_data.hpp"
#include "content/load_error.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/sdl/front_end.hpp"
#include "platform/sdl/library_messages.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "platform/sdl/quiet_probes.hpp"
#include "platform/sdl/rasters_ahead.hpp"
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

// The design size, told by the loader as soon as it has read it, so that the window opens
// while the rest of the data loads; told a fault when the load ends without it. Told on the
// loader's thread, taken on the main thread.
class DesignTold {
 public:
  struct Size {
    double width = 0, height = 0;
  };
  std::future<Size> size() { return promise_.get_future(); }
  void tell(double width, double height) {
    if (told_) return;
    told_ = true;
    promise_.set_value({width, height});
  }
  void end() {
    if (told_) return;
    told_ = true;
    promise_.set_exception(std::make_exception_ptr(std::runtime_error("no design size")));
  }

 private:
  std::promise<Size> promise_;
  bool told_ = false;
};

// Reads the data on a thread of its own, so that it loads while SDL opens the display; the
// picture and sound files are looked at later (check_in_background). Where no thread can be
// started, it loads on the main thread when first asked for. `told` and `ahead` must outlive
// the load; `ahead` is told the first screen as soon as it is read.
Loading load_in_background(const wg::SdlFiles& files, DesignTold& told, wg::RastersAhead& ahead) {
  auto load = [&files, &told, &ahead] {
    struct End {
      DesignTold& told;
      wg::RastersAhead& ahead;
      ~End() {
        told.end();
        ahead.tell_no_screen();
      }
    } end{told, ahead};
    return in_c_locale([&files, &told, &ahead] {
      auto data = wg::AppData::load_unchecked(
          files, [&told](double w, double h) { told.tell(w, h); },
          [&ahead](const wg::Screen& screen) { ahead.tell_screen(screen); });
      // The pack's opening is the look at every picture and sound in it: a pack missing, cut
      // or corrupt ends the start here with its name. It is opened by its first reader, most
      // often the first screen's rasters while the rest of the data is read, not before it.
      if (std::string fault = files.pack_fault(); !fault.empty()) throw wg::LoadError(fault);
      return data;
    });
  };
  return wg::start_or_defer(load, [](auto& job) { return std::async(std::launch::async, job); });
}

// The design size before the rest of the data, or nothing: when the load is left to this
// thread (no thread could be started), or when it ended before the size, whose fault the
// load itself then says.
std::optional<DesignTold::Size> size_before_data(std::future<DesignTold::Size>& size,
                                                 Loading& loading) {
  if (loading.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) return {};
  try {
    return size.get();
  } catch (const std::runtime_error&) {
    return {};
  }
}

// From here on, the calling thread, and the threads it starts, run only when no other thread
// wants the core (Linux's SCHED_IDLE): on two cores the look at the files takes nothing from
// the first frame, and the loop's first step, which waits for the look, leaves the cores to it.
// Only for a thread of its own: an unprivileged thread cannot take its old policy back.
void yield_to_other_threads() {
#ifdef __linux__
  const sched_param idle{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
}

// Looks at every picture and sound file on a thread of its own while the first screen is
// shown: some 900 files, the most of start-up's system calls. Where no thread can be started,
// the look is made on the main thread when first asked for (at the loop's first step). Once
// every file has passed, the lists the look went through are given up and their pages handed
// back, before the main menu's rasters are made.
std::future<std::string> check_in_background(wg::AppData& data) {
  auto check = [&data] {
    return in_c_locale([&data] {
      std::string fault = data.files_fault();
      if (fault.empty()) {
        data.forget_file_lists();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
      }
      return fault;
    });
  };
  return wg::start_or_defer(check, [](auto& job) {
    return std::async(std::launch::async, [job] {
      yield_to_other_threads();
      return job();
    });
  });
}

int run_app(const wg::SdlFiles& files, Loading& loading, std::future<DesignTold::Size> size,
            wg::RastersAhead& ahead, wg::AppProbe* probe, std::vector<std::string> environment) {
  // The thread making the first screen's rasters ends with this function, before SDL does.
  struct Finish {
    wg::RastersAhead& ahead;
    ~Finish() { ahead.finish(); }
  } finish{ahead};
  std::optional<std::string> start;
  if (probe) start = probe->start();
  wg::StderrLog log;
  // The sound device opens while the assets are still loading: with a sound server to talk
  // to, it takes a while of its own.
  wg::MixerSoundPlayer sound(files, log);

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
  // No full-screen advert in the first three minutes, and three minutes at least between two,
  // whatever the service: on Android this wraps the bridge to the advertising library instead
  // (docs/android.md).
  wg::SteadyClock clock;
  wg::InterstitialPacing ads(standin, clock);

  std::unique_ptr<wg::AppData> data;
  // Every other picture and sound file is looked at while the first screen is shown; the
  // files that screen shows are looked at before it is.
  wg::DeferredChecks checks;
  wg::CheckedLoop checked_loop(checks, nullptr);
  std::optional<wg::StandinAdsView> ad_view;
  std::optional<wg::FrontEnd> front;
  const auto open_window = [&](double width, double height) {
    ad_view.emplace(standin, width, height);
    wg::FrontEndOptions options;
    options.width = width;
    options.height = height;
    options.files = &files;
    options.log = &log;
    options.sound = &sound;
    options.overlay = &*ad_view;
    options.observer = &checked_loop;
    if (probe) options.window = probe->window_size();
    // Back acts as the screen's own quit or close button.
    options.back_kinds = {"quit_button", "learn_close_button", "quiz_close_button",
                          "animals_close_button"};
    options.ahead = &ahead;
    // The first screen's rasters are made for the window's first size while the window, its
    // renderer and font are made.
    if (const auto window = wg::first_window_size(options)) {
      options.window = window;  // asked for once
      ahead.tell_letterbox(wg::fit_letterbox(width, height, window->w, window->h));
    }
    front.emplace(options);
  };
  std::optional<wg::ScreenId> first;
  try {
    // The window, its renderer, icon and font are made while the screens are still read:
    // they need nothing of the data but its design size.
    if (const auto early = size_before_data(size, loading))
      open_window(early->width, early->height);
    data = loading.get();
#ifdef __GLIBC__
    // What the loader read from is freed by now (the compact data's buffer and the placements
    // made to check it; from the JSON, its documents): the pages go back to the system instead
    // of staying with the loading thread's heap (6 MB of the app's peak from the JSON).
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
  checks.prepare([d = data.get()] { return check_in_background(*d); });
  if (const std::string fault = data->opening_fault(first.value_or(wg::ScreenId{0}));
      !fault.empty()) {
    std::cerr << "wordgarden: " << fault << '\n';
    return 1;
  }

  wg::SdlUrlOpener urls(log, std::move(environment));
  // Seeded from the clock, as the components ask for.
  wg::SeededRandom random(std::nullopt);
#ifdef __ANDROID__
  const bool android = true;
#else
  const bool android = false;
#endif

  wg::SoundPlayer& played = probe ? probe->attach(data->screens(), sound) : sound;
  wg::CheckedSound checked_sound(checks, played);
  checked_loop.tell(probe ? probe->observer() : nullptr);
  try {
    if (!front) open_window(data->screen_data.width, data->screen_data.height);
    wg::Runtime rt(data->screens(), data->kinds,
                   wg::Platform{checked_sound, random, urls, ads, log, android},
                   data->screen_data.width, data->screen_data.height, &*front);
    const int status = front->run(rt, first);
    if (!checks.passed()) {
      std::cerr << "wordgarden: " << checks.fault() << '\n';
      return 1;
    }
    if (probe) probe->report(*front);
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
  // Every file is read through SDL, which on Android reads the package's assets; on a desktop
  // the pictures and sounds come from the pack beside the data.
#ifdef __ANDROID__
  const wg::SdlFiles files(assets);
#else
  const wg::SdlFiles files(assets, wg::media_pack());
#endif
  // One file opened here, before the loading threads: on Android SDL makes its asset manager
  // on the first open, without a lock. A file that is missing is the loader's to report.
  wg::prime(files, wg::compact_data_path);
#ifdef __GLIBC__
  // Large blocks get a map of their own from the start, whichever thread makes them, as the
  // front end asks (front_end.cpp): set only there, the threshold has often risen by then, as
  // the loader freed its first large block, and the first screen's rasters made on their own
  // threads stay in those threads' heaps once freed (0.6 to 2.2 MiB of the peak).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  DesignTold told;
  std::future<DesignTold::Size> size = told.size();
  wg::RastersAhead ahead(files);
  Loading loading = load_in_background(files, told, ahead);
  wg::end_cleanly_when_the_window_goes();
  wg::drop_wayland_messages(std::getenv("XDG_RUNTIME_DIR"));  // the app says it if no display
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
  const int status = run_app(files, loading, std::move(size), ahead, probe, std::move(environment));
  SDL_Quit();
  return status;
}
