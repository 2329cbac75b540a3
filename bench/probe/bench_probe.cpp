#include "bench_probe.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "platform/headless/script.hpp"
#include "platform/sdl/front_end.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "platform/sdl/screen_painter.hpp"
#include "runtime/runtime.hpp"

namespace wg {

namespace {

long whole(const char* name, const char* text) {
  const long v = parse_whole_number<long>(name, text);
  if (v < 0) throw std::runtime_error(std::string(name) + " must not be negative");
  return v;
}

struct Usage {
  double cpu_seconds;
  long peak_kb;
};

Usage usage() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_maxrss};
}

std::string fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// "median/p99/max" of a list of times, or "-" when there are none.
std::string spread(std::vector<double> v) {
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  return fixed(v[v.size() / 2], 2) + '/' + fixed(v[(v.size() - 1) * 99 / 100], 2) + '/' +
         fixed(v.back(), 2);
}

}  // namespace

BenchSettings read_bench_settings(const std::function<const char*(const char*)>& get) {
  BenchSettings s;
  const char* on = get("WORDGARDEN_BENCH");
  s.on = on && std::string(on) == "1";
  const char* names[] = {"WORDGARDEN_BENCH_START", "WORDGARDEN_BENCH_STEPS",
                         "WORDGARDEN_BENCH_MARK", "WORDGARDEN_BENCH_TOUR",
                         "WORDGARDEN_BENCH_WINDOW"};
  for (const char* name : names) {
    if (get(name) && !s.on)
      throw std::runtime_error(std::string(name) + " needs WORDGARDEN_BENCH=1");
  }
  if (!s.on) return s;
  if (const char* v = get("WORDGARDEN_BENCH_START")) s.start = v;
  if (const char* v = get("WORDGARDEN_BENCH_STEPS")) s.steps = whole("WORDGARDEN_BENCH_STEPS", v);
  if (const char* v = get("WORDGARDEN_BENCH_MARK")) s.mark = whole("WORDGARDEN_BENCH_MARK", v);
  if (const char* v = get("WORDGARDEN_BENCH_TOUR")) s.tour = whole("WORDGARDEN_BENCH_TOUR", v);
  if (const char* v = get("WORDGARDEN_BENCH_WINDOW")) {
    const std::string text(v);
    const auto x = text.find('x');
    if (x == std::string::npos)
      throw std::runtime_error("WORDGARDEN_BENCH_WINDOW must be WIDTHxHEIGHT, not '" + text + "'");
    const long w = whole("WORDGARDEN_BENCH_WINDOW", text.substr(0, x).c_str());
    const long h = whole("WORDGARDEN_BENCH_WINDOW", text.substr(x + 1).c_str());
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
      throw std::runtime_error("WORDGARDEN_BENCH_WINDOW must be 1 to 16384 pixels a side");
    s.window = WindowSize{static_cast<int>(w), static_cast<int>(h)};
  }
  return s;
}

void PresentTimes::add(const Presented& p) {
  constexpr double frame_ms = 1000.0 / 60;
  ++stats_.draws;
  stats_.draw_ms.push_back(p.presenting > p.drawing ? ms(p.presenting - p.drawing) : 0);
  stats_.present_ms.push_back(p.ticks > p.presenting ? ms(p.ticks - p.presenting) : 0);
  if (last_ && p.opened) {
    stats_.open_ms.push_back(p.ticks > p.due ? ms(p.ticks - p.due) : 0);
  } else if (last_ && p.scene) {
    ++stats_.frames;
    const double latency = p.ticks > p.due ? ms(p.ticks - p.due) : 0;
    stats_.latency_ms.push_back(latency);
    if (latency > frame_ms) ++stats_.late;
    const long steps = p.step - last_->step;
    if (last_->scene && steps >= 1 && steps <= 2) {
      const double gap = ms(p.ticks - last_->ticks);
      stats_.gaps_ms.push_back(gap);
      if (gap > frame_ms) ++stats_.long_gaps;
      if (steps == 2) ++stats_.skipped;
    }
  }
  last_ = p;
}

BenchProbe::BenchProbe(BenchSettings settings, const ScreenList& screens, std::ostream& out)
    : settings_(std::move(settings)),
      screens_(screens),
      out_(out),
      presents_(SDL_GetPerformanceFrequency()) {}

BenchProbe::~BenchProbe() {
  if (sound_) Mix_SetPostMix(nullptr, nullptr);
}

void TimedSound::play(std::string_view name, int priority) {
  const std::uint64_t t0 = SDL_GetPerformanceCounter();
  inner_.play(name, priority);
  const std::uint64_t t1 = SDL_GetPerformanceCounter();
  play_ms_.push_back(static_cast<double>(t1 - t0) * 1000.0 / SDL_GetPerformanceFrequency());
}

void BenchProbe::watch_sound(MixerSoundPlayer& sound) {
  timed_.emplace(sound);
  if (!sound.has_device()) return;
  sound_ = &sound;
  Mix_SetPostMix(&BenchProbe::post_mix, this);
}

void BenchProbe::post_mix(void* self, std::uint8_t*, int len) {
  auto* p = static_cast<BenchProbe*>(self);
  const std::uint64_t now = SDL_GetPerformanceCounter();
  p->mix_bytes_ = len;
  // Only the time between blocks mixed one after the other: the device rests while nothing
  // plays (AudioRest), and those pauses are no part of the period.
  const std::uint64_t last = p->last_mix_ticks_;
  if (p->mixes_++ > 0 && now - last < SDL_GetPerformanceFrequency() / 10) {
    p->run_ticks_ += now - last;
    ++p->runs_;
  }
  p->last_mix_ticks_ = now;
}

void BenchProbe::on_step(Runtime& rt) {
  ++steps_;
  if (steps_ == settings_.mark) cpu_at_mark_ = usage().cpu_seconds;
  if (settings_.tour > 0 && (steps_ - 1) % settings_.tour == 0) {
    const long index = (steps_ - 1) / settings_.tour;
    if (index < static_cast<long>(screens_.size())) {
      rt.change_screen(ScreenId{static_cast<int>(index)});
      toured_ = index;
    } else {
      rt.end_app();
    }
  }
  if (settings_.steps > 0 && steps_ >= settings_.steps) rt.end_app();
}

long BenchProbe::frames_idle() const {
  long next = idle_for_ever;  // the count of steps at the next one that acts
  const auto before = [&](long n) {
    if (n > steps_ && n < next) next = n;
  };
  if (settings_.mark > 0) before(settings_.mark);
  if (settings_.steps > 0) before(std::max(settings_.steps, steps_ + 1));
  // The tour acts in steps 1, 1 + tour, 1 + 2 tour, ...
  if (settings_.tour > 0)
    before(1 + settings_.tour * ((steps_ + settings_.tour - 1) / settings_.tour));
  return next == idle_for_ever ? next : next - steps_ - 1;
}

void BenchProbe::on_present(const Presented& p) {
  if (presents_.stats().draws == 0) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    out_ << "wordgarden-bench first-frame unix_ns=" << ns << std::endl;
  }
  const std::size_t opens = presents_.stats().open_ms.size();
  presents_.add(p);
  if (toured_ >= 0 && presents_.stats().open_ms.size() > opens)
    opens_.emplace_back(presents_.stats().open_ms.back(),
                        screens_.at(ScreenId{static_cast<int>(toured_)}).name);
}

void BenchProbe::report(const FrontEnd& front) {
  const Usage u = usage();
  const PresentStats& p = presents_.stats();
  const ScreenPainter& painter = front.painter();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(front.renderer(), &info);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(front.renderer(), &w, &h);
  out_ << "wordgarden-bench renderer=" << (info.name ? info.name : "?") << " size=" << w << 'x' << h
       << " steps=" << front.stats().steps << " dropped=" << front.dropped_steps()
       << " draws=" << p.draws << " frames=" << p.frames << " late=" << p.late
       << " skipped=" << p.skipped << " latency_ms=" << spread(p.latency_ms)
       << " gaps=" << p.gaps_ms.size() << " long_gaps=" << p.long_gaps
       << " gap_ms=" << spread(p.gaps_ms) << " opens=" << p.open_ms.size()
       << " open_ms=" << spread(p.open_ms) << " draw_ms=" << spread(p.draw_ms)
       << " present_ms=" << spread(p.present_ms) << " cpu_s=" << fixed(u.cpu_seconds, 3)
       << " cpu_since_mark_s=" << fixed(cpu_at_mark_ < 0 ? 0 : u.cpu_seconds - cpu_at_mark_, 3)
       << " peak_rss_kb=" << u.peak_kb << " textures=" << painter.texture_count()
       << " texture_bytes=" << painter.texture_bytes()
       << " texture_bound=" << painter.texture_bound() << " rasterised=" << painter.rasterised()
       << " handed=" << painter.taken() << " handed_dropped=" << painter.dropped();
  if (!opens_.empty()) {
    // The tour's five slowest screen changes, slowest first, by the screen opened.
    std::vector<std::pair<double, std::string>> slowest = opens_;
    const auto shown = std::min<std::size_t>(5, slowest.size());
    std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(shown),
                      slowest.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    out_ << " slowest_opens=";
    for (std::size_t i = 0; i < shown; ++i)
      out_ << (i ? "," : "") << slowest[i].second << ':' << fixed(slowest[i].first, 1);
  }
  if (sound_) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int frame_bytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    const long runs = runs_;
    const double period_ms = runs > 0
                                 ? static_cast<double>(run_ticks_) * 1000.0 /
                                       SDL_GetPerformanceFrequency() / static_cast<double>(runs)
                                 : 0;
    out_ << " audio_driver=" << SDL_GetCurrentAudioDriver() << " audio_rate=" << rate
         << " audio_channels=" << channels
         << " audio_buffer_frames=" << (frame_bytes > 0 ? mix_bytes_ / frame_bytes : 0)
         << " audio_period_ms=" << fixed(period_ms, 2) << " plays=" << timed_->play_ms().size()
         << " play_ms=" << spread(timed_->play_ms())
         << " sound_cache_bytes=" << sound_->cached_bytes()
         << " sound_cache_bound=" << sound_->cache_bound()
         << " sound_clips=" << sound_->cached_clips()
         << " sound_playing_bytes=" << sound_->playing_bytes();
  } else {
    out_ << " audio_driver=none";
  }
  out_ << std::endl;
}

}  // namespace wg
