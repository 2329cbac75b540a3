#include "shot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/app_data.hpp"
#include "app/version.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/headless/script.hpp"
#include "platform/headless/script_file.hpp"
#include "platform/headless/script_player.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/screen_painter.hpp"
#include "platform/sdl/sdl_files.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/stderr_log.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace wg {

namespace {

constexpr const char* usage =
    "usage: wordgarden-shot [--data DIR] [--start SCREEN] [--seed N] [--frames N] [--android] "
    "--out FILE.png [--width W --height H] [SCRIPT]\n";

void save_png(const Runtime& rt, const AppData& data, const SdlFiles& files, const ShotOptions& o) {
  const int w = o.width > 0 ? o.width : static_cast<int>(data.screen_data.width);
  const int h = o.height > 0 ? o.height : static_cast<int>(data.screen_data.height);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) throw std::runtime_error(std::string("cannot make the picture: ") + SDL_GetError());
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) throw std::runtime_error(std::string("cannot draw: ") + SDL_GetError());
  {
    StderrLog log;
    ScreenPainter painter(renderer.get(), files, log);
    painter.draw(rt, fit_letterbox(data.screen_data.width, data.screen_data.height, w, h));
    SDL_RenderFlush(renderer.get());
  }
  if (IMG_SavePNG(surface.get(), o.out.string().c_str()) != 0)
    throw std::runtime_error(o.out.string() + ": cannot write: " + IMG_GetError());
}

}  // namespace

ShotOptions parse_shot_args(int argc, const char* const* argv) {
  ShotOptions o;
  o.run = parse_sim_args(argc, argv, [&](const std::string& a, const auto& value) {
    if (a == "--out")
      o.out = value();
    else if (a == "--width")
      o.width = parse_whole_number<int>(a, value());
    else if (a == "--height")
      o.height = parse_whole_number<int>(a, value());
    else
      return false;
    return true;
  });
  if (o.run.help || o.run.version) return o;
  if (o.out.empty()) throw std::runtime_error("--out FILE.png is needed");
  if ((o.width > 0) != (o.height > 0) || o.width < 0 || o.height < 0 || o.width > 16384 ||
      o.height > 16384)
    throw std::runtime_error("--width and --height go together, each from 1 to 16384");
  return o;
}

int shot_main(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err) {
  ShotOptions o;
  try {
    o = parse_shot_args(argc, argv);
  } catch (const std::exception& e) {
    err << "wordgarden-shot: " << e.what() << '\n' << usage;
    return 2;
  }
  if (o.run.help) {
    out << usage
        << "Runs the app headless for some frames, driven by a script if one is given, and "
           "saves what\nthe screen shows then as a PNG.\n"
        << sim_option_help({
               {"--out", "FILE.png", "where the picture goes (needed)"},
               {"--width", "W", "the picture's width, 1 to 16384 (default: the screen data's)"},
               {"--height", "H", "the picture's height, 1 to 16384, given with --width"},
           });
    return 0;
  }
  if (o.run.version) {
    out << "wordgarden-shot " << version() << '\n';
    return 0;
  }
  SimOptions& run = o.run;
  try {
    if (run.data.empty()) run.data = default_assets_dir(argc > 0 ? argv[0] : nullptr);
    // Read as the app reads them, through SDL.
    const SdlFiles files(run.data);
    const auto data = AppData::load(files);
    std::vector<ScriptEvent> events;
    if (run.script == "-") {
      events = parse_script(in);
    } else if (!run.script.empty()) {
      std::istringstream file(read_script_file(run.script));
      events = parse_script(file);
    }
    std::optional<ScreenId> first;
    if (run.start) {
      first = data->screens().find(*run.start);
      if (!first) throw std::runtime_error("--start: no screen is named '" + *run.start + "'");
    }
    std::ostream quiet(nullptr);
    Trace trace(quiet);
    RecordingSound sound(trace);
    RecordingUrls urls(trace);
    RecordingLog log(trace);
    RecordingAds ads(trace);
    SeededRandom random(run.seed ? run.seed : std::optional<unsigned long>(1));
    Runtime rt(data->screens(), data->kinds, Platform{sound, random, urls, ads, log, run.android},
               data->screen_data.width, data->screen_data.height);
    const long last = events.empty() ? run.frames : std::max(run.frames, events.back().frame);
    play_script(rt, ads, events, last, first, {});
    save_png(rt, *data, files, o);
  } catch (const std::exception& e) {
    err << "wordgarden-shot: " << e.what() << '\n';
    return 2;
  }
  return 0;
}

}  // namespace wg
