#include "app/sim.hpp"

#include <charconv>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/script.hpp"
#include "app/script_player.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/runtime.hpp"

namespace wg {

namespace {

// Prints the runtime's own doings and keeps the trace's frame number current.
class SimListener : public RuntimeListener {
 public:
  explicit SimListener(Trace& trace) : trace_(trace) {}
  void on_frame_start(long frame) override { trace_.set_frame(frame); }
  void on_open(const Screen& s) override { trace_.line("open " + s.name); }
  void on_end() override { trace_.line("end"); }
  void on_handlers_done() override {
    if (!dump_ || !runtime_) return;
    dump_ = false;
    for (const auto& c : runtime_->components()) {
      if (!c->alive()) continue;
      trace_.line("dump " + c->kind().name() + ' ' + format_number(c->x) + ' ' +
                  format_number(c->y) + ' ' + format_number(c->xscale) + ' ' +
                  format_number(c->yscale) + ' ' + format_number(c->depth));
    }
  }
  void request_dump(const Runtime& rt) {
    runtime_ = &rt;
    dump_ = true;
  }

 private:
  Trace& trace_;
  const Runtime* runtime_ = nullptr;
  bool dump_ = false;
};

}  // namespace

SimOptions parse_sim_args(int argc, const char* const* argv, const ExtraOptions& extra) {
  SimOptions o;
  bool have_script = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    if (a == "--data") {
      o.data = value();
    } else if (a == "--start") {
      o.start = value();
    } else if (a == "--seed") {
      o.seed = parse_whole_number<unsigned long>(a, value());
    } else if (a == "--frames") {
      o.frames = parse_whole_number<long>(a, value());
      if (o.frames < 0) throw std::runtime_error("--frames must not be negative");
    } else if (a == "--android") {
      o.android = true;
    } else if (a == "-" || a.empty() || a[0] != '-') {
      if (have_script) throw std::runtime_error("only one script may be given");
      have_script = true;
      o.script = a;
    } else if (!extra || !extra(a, value)) {
      throw std::runtime_error("unknown option '" + a + "'");
    }
  }
  return o;
}

int run_sim(AppData& data, const SimOptions& options, std::istream& script, std::ostream& out,
            std::ostream& err) {
  std::vector<ScriptEvent> events;
  try {
    events = parse_script(script);
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n';
    return 2;
  }
  std::optional<ScreenId> first;
  if (options.start) {
    first = data.screens().find(*options.start);
    if (!first) {
      err << "wordgarden-sim: --start: no screen is named '" << *options.start << "'\n";
      return 2;
    }
  }

  Trace trace(out);
  RecordingSound sound(trace);
  RecordingUrls urls(trace);
  RecordingLog log(trace);
  RecordingAds ads(trace);
  SeededRandom random(options.seed);
  SimListener listener(trace);
  KindRegistry& kinds = data.kinds;
  Runtime rt(data.screens(), kinds, Platform{sound, random, urls, ads, log, options.android},
             data.screen_data.width, data.screen_data.height, &listener);

  long last = options.frames;
  if (!events.empty()) last = std::max(last, events.back().frame);
  try {
    play_script(rt, ads, events, last, first, [&] { listener.request_dump(rt); });
  } catch (const ScriptFailure& e) {
    out.flush();
    err << "wordgarden-sim: " << e.what() << '\n';
    return 2;
  }
  return 0;
}

int sim_main(int argc, const char* const* argv, std::istream& in, std::ostream& out,
             std::ostream& err) {
  SimOptions options;
  try {
    options = parse_sim_args(argc, argv);
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n'
        << "usage: wordgarden-sim [--data DIR] [--start SCREEN] [--seed N] [--frames N] "
           "[--android] [SCRIPT]\n";
    return 2;
  }
  std::unique_ptr<AppData> data;
  try {
    if (options.data.empty()) options.data = default_assets_dir(argc > 0 ? argv[0] : nullptr);
    data = AppData::load(options.data);
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n';
    return 2;
  }
  if (options.script.empty() || options.script == "-") return run_sim(*data, options, in, out, err);
  std::ifstream file(options.script);
  if (!file) {
    err << "wordgarden-sim: cannot read script '" << options.script << "'\n";
    return 2;
  }
  return run_sim(*data, options, file, out, err);
}

}  // namespace wg
