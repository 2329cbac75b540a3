#include "monkey.hpp"

#include <cmath>
#include <limits>
#include <ostream>

#include "notification_maps.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/headless/trace.hpp"
#include "runtime/runtime.hpp"

namespace wg::monkey {

// One run of the app: its recording platform and its runtime. The app ending (the quit button
// on the main menu) ends the session, and the monkey starts the app again with a fresh one.
struct Monkey::Session {
  explicit Session(std::ostream& out)
      : trace(out), sound(trace), urls(trace), log(trace), ads(trace) {}
  Trace trace;
  RecordingSound sound;
  RecordingUrls urls;
  RecordingLog log;
  RecordingAds ads;
  std::unique_ptr<Runtime> rt;
};

namespace {

constexpr std::size_t history_size = 40;

std::string text(Point p) {
  return format_number(p.x) + "," + format_number(p.y);
}

}  // namespace

Monkey::Monkey(AppData& data, unsigned long seed, std::ostream* echo)
    : data_(data),
      seed_(seed),
      echo_(echo),
      rng_(seed),
      app_random_(seed),
      checker_(data),
      sink_([this](std::string_view line) {
        if (echo_) *echo_ << frame_ << " | " << line << '\n';
        checker_.on_line(line);
      }),
      trace_out_(&sink_) {}

Monkey::~Monkey() = default;

bool Monkey::chance(double p) {
  return real(0, 1) < p;
}

long Monkey::between(long lo, long hi) {
  return std::uniform_int_distribution<long>(lo, hi)(rng_);
}

double Monkey::real(double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

void Monkey::note(const std::string& what) {
  if (echo_) *echo_ << frame_ << " > " << what << '\n';
  history_.push_back(std::to_string(frame_) + " " + what);
  if (history_.size() > history_size) history_.pop_front();
}

void Monkey::boot() {
  const bool android = chance(0.25);
  auto s = std::make_unique<Session>(trace_out_);
  s->rt =
      std::make_unique<Runtime>(data_.screens(), data_.kinds,
                                Platform{s->sound, app_random_, s->urls, s->ads, s->log, android},
                                data_.screen_data.width, data_.screen_data.height, &checker_);
  session_ = std::move(s);
  checker_.attach(*session_->rt, session_->trace, android);
  note(android ? "app start (android)" : "app start");
  checker_.before_start();
  session_->rt->start();
  checker_.after_start();
  drag_.on = false;
}

// A tenth of the jumps go to the intro or a menu, the rest anywhere in the catalogue.
ScreenId Monkey::pick_screen() {
  const long last = static_cast<long>(data_.screens().size()) - 1;
  return ScreenId{
      static_cast<int>(chance(0.1) ? between(0, std::min(4L, last)) : between(0, last))};
}

Point Monkey::anywhere() {
  const Runtime& rt = *session_->rt;
  return {real(-40, rt.width() + 40), real(-40, rt.height() + 40)};
}

// Mostly a point inside, now and then a corner or the edge just outside (boxes are half open).
Point Monkey::in_box(const Box& b) {
  const double r = real(0, 1);
  if (r < 0.05) return {b.left, b.top};
  if (r < 0.08) return {b.right, b.bottom};
  if (r < 0.10)
    return {std::nextafter(b.right, -std::numeric_limits<double>::infinity()),
            (b.top + b.bottom) / 2};
  return {real(b.left, b.right), real(b.top, b.bottom)};
}

const Component* Monkey::pick_component(std::string_view prefix) {
  std::vector<const Component*> found;
  for (const auto& c : session_->rt->components()) {
    if (c->alive() && !c->box().empty() && c->kind().name().starts_with(prefix))
      found.push_back(c.get());
  }
  if (found.empty()) return nullptr;
  return found[static_cast<std::size_t>(between(0, static_cast<long>(found.size()) - 1))];
}

Point Monkey::aim() {
  if (chance(0.8)) {
    if (const Component* c = pick_component("")) return in_box(c->box());
  }
  return anywhere();
}

void Monkey::press(Point p) {
  note("press " + text(p));
  session_->rt->press(p);
  checker_.pointer_event(true);
}

void Monkey::move(Point p) {
  note("move " + text(p));
  session_->rt->move(p);
  checker_.pointer_event(false);
}

void Monkey::release(Point p) {
  note("release " + text(p));
  session_->rt->release(p);
  checker_.pointer_event(false);
}

void Monkey::next_mode() {
  if (chance(0.3)) (chance(0.5) ? start_jump_ : change_jump_) = true;
  if (mode_ == Mode::poke) {
    // Long enough for the reveal to have ended whatever the pokes did.
    mode_ = Mode::idle;
    mode_left_ = checker_.reveal_frames() + InvariantChecker::reveal_slack + between(1, 50);
  } else if (mode_ != Mode::idle) {
    mode_ = Mode::idle;
    mode_left_ = chance(0.8) ? between(1, 120) : between(120, 1500);
  } else {
    mode_ = Mode::active;
    mode_left_ = between(5, 400);
  }
}

// A new screen: now and then leave its reveal alone until it must have ended, poke at it while
// it runs, or set about solving its quiz.
void Monkey::on_new_screen() {
  const long reveal = checker_.reveal_frames();
  const double r = real(0, 1);
  if (reveal > 0 && r < 0.3) {
    mode_ = Mode::idle;
    mode_left_ = reveal + between(0, 30);
  } else if (reveal > 0 && r < 0.55) {
    mode_ = Mode::poke;
    mode_left_ = reveal;
  } else if (pick_component("quiz_piece:") && r < 0.35) {
    mode_ = Mode::solve;
    mode_left_ = between(100, 800);
  } else {
    return;
  }
  drag_.on = false;
}

// A press on a piece (by `piece_chance`), moves toward a slot of its letter (by `slot_chance`)
// or anywhere, and the release; the piece's origin follows the pointer, so the drop point is
// the last move's.
void Monkey::start_drag(double piece_chance, double slot_chance, long most_steps) {
  const Component* piece = chance(piece_chance) ? pick_component("quiz_piece:") : nullptr;
  drag_.from = piece ? in_box(piece->box()) : aim();
  drag_.slot_prefix.clear();
  if (piece) drag_.slot_prefix = "quiz_slot:" + piece->kind().name().substr(11) + ":";
  const Component* slot = !drag_.slot_prefix.empty() && chance(slot_chance)
                              ? pick_component(drag_.slot_prefix)
                              : nullptr;
  drag_.to = slot ? in_box(slot->box()) : aim();
  drag_.steps = static_cast<int>(between(0, most_steps));
  drag_.step = 0;
  drag_.on = true;
  press(drag_.from);
}

void Monkey::drag_on() {
  if (drag_.step < drag_.steps) {
    ++drag_.step;
    const double t = static_cast<double>(drag_.step) / drag_.steps;
    move({drag_.from.x + (drag_.to.x - drag_.from.x) * t,
          drag_.from.y + (drag_.to.y - drag_.from.y) * t});
    return;
  }
  drag_.on = false;
  release(drag_.to);
}

void Monkey::act() {
  if (drag_.on) {
    drag_on();
    return;
  }
  if (chance(1.0 / 2000)) change_jump_ = true;
  if (!chance(0.3)) return;
  const double r = real(0, 1);
  if (r < 0.28) {
    const Point p = aim();
    press(p);
    release(p);
  } else if (r < 0.40) {
    press(aim());
  } else if (r < 0.52) {
    release(aim());
  } else if (r < 0.64) {
    move(aim());
  } else if (r < 0.95) {
    start_drag(0.8, 0.7, 40);
  } else {
    for (long n = between(2, 5); n > 0; --n) {
      const long which = between(0, 2);
      if (which == 0) press(aim());
      if (which == 1) move(aim());
      if (which == 2) release(aim());
    }
  }
}

// Taps on the reveal's members that have a box, mostly the latest of them, which is the one
// growing while the reveal runs.
void Monkey::poke() {
  if (!chance(0.04)) return;
  std::vector<const Component*> members;
  for (const auto& c : session_->rt->components()) {
    if (c->alive() && !c->box().empty() && c->kind().matches("spell_button"))
      members.push_back(c.get());
  }
  if (members.empty()) return;
  const Component* m =
      chance(0.7)
          ? members.back()
          : members[static_cast<std::size_t>(between(0, static_cast<long>(members.size()) - 1))];
  const Point p = in_box(m->box());
  press(p);
  release(p);
}

void Monkey::solve() {
  if (drag_.on) {
    drag_on();
  } else if (chance(0.08)) {
    start_drag(1, 0.9, 20);
  }
}

void Monkey::step() {
  if (mode_left_ <= 0) next_mode();
  --mode_left_;
  Runtime& rt = *session_->rt;
  if (start_jump_) {
    start_jump_ = false;
    const ScreenId id = pick_screen();
    note("start " + rt.screen(id).name);
    checker_.before_start();
    rt.start(id);
    checker_.after_start();
  }
  checker_.frame_begun(++frame_);
  rt.begin_frame();
  if (mode_ == Mode::active) act();
  if (mode_ == Mode::poke) poke();
  if (mode_ == Mode::solve) solve();
  if (chance(1.0 / 40)) {
    const nlohmann::json map = random_notification(rng_);
    note("notify " + map.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    checker_.notifying(map);
    rt.notify(map);
    checker_.notified();
  }
  if (chance(1.0 / 150)) {
    const bool loaded = chance(0.5);
    note(loaded ? "ad-loaded true" : "ad-loaded false");
    session_->ads.set_loaded(loaded);
  }
  if (change_jump_) {
    change_jump_ = false;
    const ScreenId id = pick_screen();
    note("change to " + rt.screen(id).name);
    checker_.jumped();
    rt.change_screen(id);
  }
  rt.end_frame();
  checker_.frame_done();
  if (checker_.stats().opens != seen_opens_) {
    seen_opens_ = checker_.stats().opens;
    on_new_screen();
  }
  if (checker_.quiz_just_filled() && chance(0.7)) {
    mode_ = Mode::idle;
    mode_left_ = InvariantChecker::quiz_wait + between(1, 30);
    drag_.on = false;
  }
  if (rt.ended()) {
    note("app ended");
    boot();
  }
}

int Monkey::run(long frames, std::ostream& out, std::ostream& err, const std::string& replay) {
  boot();
  while (!checker_.violation() && frame_ < frames) step();
  const CheckStats& s = checker_.stats();
  if (const auto& v = checker_.violation()) {
    err << "wordgarden-monkey: seed " << seed_ << ", frame " << frame_ << ": " << *v << '\n'
        << "  the latest actions (frame, action):\n";
    for (const auto& h : history_) err << "    " << h << '\n';
    err << "  replay: wordgarden-monkey --seed " << seed_ << " --frames " << frame_ << replay
        << '\n';
    return 1;
  }
  out << "wordgarden-monkey: seed " << seed_ << ": " << frame_ << " frames, no violation\n"
      << "  screens: " << s.opens << " opened, " << s.screens_seen.size() << " of "
      << data_.screens().size() << " distinct, " << s.app_ends << " app ends\n"
      << "  reveals: " << s.reveals_exact << " left alone and timed exactly, " << s.reveals_touched
      << " pressed and ended within the bound\n"
      << "  quiz: " << s.quiz_fills << " screens filled, " << s.quiz_advances_timed
      << " left alone and advanced in exactly " << InvariantChecker::quiz_wait << " frames\n"
      << "  " << s.notifications << " notifications, " << s.sounds << " sounds, " << s.ad_calls
      << " advert calls\n"
      << "  idle: " << checker_.idle_stats().claims << " frames claimed the next idle, "
      << checker_.idle_stats().idle_checked
      << " claimed frames came without input and did nothing\n";
  return 0;
}

}  // namespace wg::monkey
