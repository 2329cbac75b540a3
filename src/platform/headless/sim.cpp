#include "platform/headless/sim.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/headless/script.hpp"
#include "platform/headless/script_player.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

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

// The runner's options as given: each value as text, every time it is given.
struct GivenOptions {
  std::vector<std::string> data, start, seed, frames;
  bool android = false;
  bool help = false;
  bool version = false;
};

// Values are kept as text and read by parse_sim_args, so that a number is decimal digits only
// (CLI11's own reading also takes 0x and 0 prefixes) and each refusal keeps its message.
void add_runner_options(CLI::App& app, GivenOptions& given) {
  const auto text = [&app](const char* name, const char* value, const char* what,
                           std::vector<std::string>& to) {
    app.add_option(name)
        ->description(what)
        ->type_name(value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->each([&to](const std::string& v) { to.push_back(v); });
  };
  text("--data", "DIR", "the data folder (default: $WORDGARDEN_ASSETS, or assets/ by the program)",
       given.data);
  text("--start", "SCREEN", "open SCREEN first instead of the intro", given.start);
  text("--seed", "N", "seed the random choices with N (default: the clock)", given.seed);
  text("--frames", "N",
       "run at least N frames, at most 10000000 (default: to the script's last frame)",
       given.frames);
  app.add_flag("--android", given.android, "run as on an Android device");
}

void add_help_options(CLI::App& app, GivenOptions& given) {
  app.set_help_flag();  // CLI11's own would print and stop on its own; the program prints
  app.add_flag("-h,--help", given.help, "print this text and stop");
  app.add_flag("--version", given.version, "print the version and stop");
}

}  // namespace

SimOptions parse_sim_args(int argc, const char* const* argv, const ExtraOptions& extra) {
  GivenOptions given;
  CLI::App app;
  add_runner_options(app, given);
  add_help_options(app, given);
  // What the runner does not know stays, in order, for below: the script, a tool's options.
  app.allow_extras();
  std::vector<std::string> args;  // CLI11 takes them last first
  for (int i = argc - 1; i > 0; --i) args.emplace_back(argv[i]);
  try {
    app.parse(std::move(args));
  } catch (const CLI::ArgumentMismatch&) {
    // CLI11 takes an option's value whatever it looks like, so only the last argument can
    // lack one ("--frames", or "--frames=").
    const std::string last = argv[argc - 1];
    throw std::runtime_error(last.substr(0, last.find('=')) + " needs a value");
  } catch (const CLI::ParseError& e) {
    throw std::runtime_error(e.what());
  }

  SimOptions o;
  o.help = given.help;
  o.version = given.version;
  if (o.help || o.version) return o;
  // Every value given is read, in the order given; the last of an option counts.
  for (const auto& v : given.data) o.data = v;
  for (const auto& v : given.start) o.start = v;
  for (const auto& v : given.seed) o.seed = parse_whole_number<unsigned long>("--seed", v);
  for (const auto& v : given.frames) {
    // Digits past the range of a long are too many frames too, not a bad number.
    long n = 0;
    const bool beyond =
        std::from_chars(v.data(), v.data() + v.size(), n).ec == std::errc::result_out_of_range;
    if (!beyond) n = parse_whole_number<long>("--frames", v);
    if (n < 0 || (beyond && v[0] == '-')) throw std::runtime_error("--frames must not be negative");
    if (beyond || n > max_frame)
      throw std::runtime_error("--frames must be at most " + std::to_string(max_frame));
    o.frames = n;
  }
  o.android = given.android;

  const std::vector<std::string> rest = app.remaining();
  bool have_script = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& a = rest[i];
    if (a == "-" || a.empty() || a[0] != '-') {
      if (have_script) throw std::runtime_error("only one script may be given");
      have_script = true;
      o.script = a;
      continue;
    }
    // A tool's own option. Its value follows '=', as a runner option's may, or is the next
    // argument.
    const auto eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, eq);
    std::optional<std::string> attached;
    if (eq != std::string::npos) attached = a.substr(eq + 1);
    auto value = [&]() -> std::string {
      if (attached) return *std::exchange(attached, std::nullopt);
      if (i + 1 >= rest.size()) throw std::runtime_error(name + " needs a value");
      return rest[++i];
    };
    if (!extra || !extra(name, value)) throw std::runtime_error("unknown option '" + a + "'");
    if (attached) throw std::runtime_error(name + " takes no value");
  }
  return o;
}

std::string sim_option_help(const std::vector<ToolOption>& tool) {
  GivenOptions unused;
  CLI::App app;
  app.add_option("SCRIPT")
      ->description("the script of events; - or none: standard input")
      ->type_name("");
  add_runner_options(app, unused);
  for (const auto& t : tool) app.add_option(t.name)->description(t.text)->type_name(t.value);
  add_help_options(app, unused);
  const CLI::Formatter format;
  return format.make_positionals(&app) + format.make_groups(&app, CLI::AppFormatMode::Normal);
}

int run_sim(const ScreenData& data, KindRegistry& kinds, const SimOptions& options,
            std::istream& script, std::ostream& out, std::ostream& err) {
  std::vector<ScriptEvent> events;
  try {
    events = parse_script(script);
  } catch (const std::exception& e) {
    err << "wordgarden-sim: " << e.what() << '\n';
    return 2;
  }
  std::optional<ScreenId> first;
  if (options.start) {
    first = data.screens.find(*options.start);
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
  Runtime rt(data.screens, kinds, Platform{sound, random, urls, ads, log, options.android},
             data.width, data.height, &listener);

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

}  // namespace wg
