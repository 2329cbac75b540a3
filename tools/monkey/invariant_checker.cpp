#include "invariant_checker.hpp"

#include <algorithm>
#include <array>

#include "learn/spell_button.hpp"
#include "platform/headless/trace.hpp"
#include "runtime/ad_notifications.hpp"
#include "screens/menu_button.hpp"
#include "widgets/wiggle_button.hpp"

namespace wg::monkey {

namespace {

// The notification types after which the advert control asks for a new interstitial.
constexpr std::array<std::string_view, 3> reloading_types{
    ad_notice::initialised, ad_notice::interstitial_show_failed, ad_notice::interstitial_dismissed};

// Frames a member needs to grow from 0 to `s` by 0.015 a frame, the last step clamped.
long growth_frames(double s) {
  long n = 0;
  for (double x = 0; x < s; ++n) x = x + 0.015 < s ? x + 0.015 : s;
  return n;
}

std::string_view word(std::string_view& rest) {
  const auto blank = rest.find(' ');
  std::string_view w = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  return w;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

InvariantChecker::InvariantChecker(const AppData& data) : data_(data) {
  for (const auto& name : data.catalogue->order()) catalogue_.insert(name);
}

void InvariantChecker::attach(Runtime& rt, Trace& trace, bool android) {
  rt_ = &rt;
  trace_ = &trace;
  android_ = android;
  ad_ = AdState::fresh;
  ended_ = false;
  quiz_armed_ = false;
  previous_.clear();
  idle_.restart();
}

void InvariantChecker::fail(const std::string& what) {
  if (violation_) return;
  std::string where = rt_ ? rt_->current_screen_name() : std::string("?");
  violation_ = what + " (open screen " + where + ")";
}

// --- the trace ---

void InvariantChecker::on_line(std::string_view line) {
  idle_.activity("the trace says '" + std::string(line) + "'");
  std::string_view rest = line;
  word(rest);  // the runtime's own frame number; the monkey counts its own
  const std::string_view verb = word(rest);
  if (verb == "sound") {
    on_sound(rest);
  } else if (verb == "ad") {
    on_ad_call(rest);
  } else if (verb == "log") {
    on_log(rest);
  } else if (verb == "url") {
    if (rest != data_.settings.store_url) fail("opened the address '" + std::string(rest) + "'");
  } else if (verb == "open" || verb == "end") {
    // Written by this checker, as the runner writes them.
  } else if (verb == "stop-sounds") {
    if (in_notify_) fail("a notification led to '" + std::string(line) + "'");
  } else {
    fail("unexpected trace line '" + std::string(line) + "'");
  }
}

void InvariantChecker::on_sound(std::string_view rest) {
  ++stats_.sounds;
  if (in_notify_) fail("a notification played a sound");
  const std::string name(word(rest));
  if (rest != "0" && rest != "1")
    fail("sound '" + name + "' at priority '" + std::string(rest) + "'");
  if (!data_.sounds.count(name)) {
    fail("played the sound '" + name + "', which no table names");
    return;
  }
  if (sound_files_seen_.insert(name).second && !data_.files.ends("sounds/" + name + ".ogg", 0, 0))
    fail("played the sound '" + name + "', which has no file");
}

void InvariantChecker::on_ad_call(std::string_view call) {
  ++stats_.ad_calls;
  std::string_view rest = call;
  const std::string_view what = word(rest);
  const std::string text(call);
  if (in_notify_) {
    if (call == "interstitial-load") {
      ++notify_loads_;
    } else {
      fail("a notification led to the advert call '" + text + "'");
    }
  }
  if (what == "init") {
    ad_ = AdState::initialised;
    return;
  }
  if (ad_ == AdState::fresh) {
    fail("advert call '" + text + "' before the service was initialised");
    return;
  }
  if (what == "banner-setup" || what == "interstitial-setup") {
    const std::string& id =
        what == "banner-setup" ? data_.settings.banner_id : data_.settings.interstitial_id;
    const std::string expected = android_ ? id : "-";
    if (rest != expected) fail("advert call '" + text + "'; the identifier should be " + expected);
    return;
  }
  if (what == "child-directed") {
    if (rest != "true") fail("advert call '" + text + "': every request is directed at children");
    ad_ = AdState::child_directed;
    return;
  }
  if (ad_ != AdState::child_directed)
    fail("advert request '" + text + "' before the child-directed flag since the last init");
  if (what == "banner-create" && rest != "0 1") fail("advert call '" + text + "'");
}

void InvariantChecker::on_log(std::string_view text) {
  if (!in_notify_) {
    fail("log line '" + std::string(text) + "' outside a notification");
    return;
  }
  ++notify_logs_;
  const std::string_view prefix = "ads: ";
  if (!starts_with(text, prefix)) {
    fail("log line '" + std::string(text) + "' does not name the service");
    return;
  }
  const auto logged = nlohmann::json::parse(text.substr(prefix.size()), nullptr, false);
  if (logged.is_discarded()) {
    fail("log line '" + std::string(text) + "' is not JSON");
    return;
  }
  // A map whose text is all valid UTF-8 is logged whole and reads back the same.
  try {
    (void)notify_map_.dump();
  } catch (const nlohmann::json::type_error&) {
    return;
  }
  if (logged != notify_map_) fail("log line '" + std::string(text) + "' is not the whole map");
}

// --- the runtime ---

void InvariantChecker::on_frame_start(long frame) {
  if (trace_) trace_->set_frame(frame);
}

void InvariantChecker::on_handlers_done() {
  previous_.clear();
  for (const auto& c : rt_->components()) previous_.push_back(c.get());
}

void InvariantChecker::before_start() {
  on_handlers_done();
  jumped();
  opens_ = 0;
}

void InvariantChecker::after_start() {
  if (opens_ != 1) fail("Runtime::start opened " + std::to_string(opens_) + " screens");
  opens_ = 0;
  opened();
}

void InvariantChecker::on_open(const Screen& screen) {
  // The old components are removed before the new ones are made, so this is the one moment at
  // which an address in the list can only belong to a component of the old screen (freed ones
  // are soon reused for the new screen's).
  for (const auto& c : rt_->components()) {
    const bool old = std::find(previous_.begin(), previous_.end(), c.get()) != previous_.end();
    fail(std::string(old ? "component '" : "stray component '") + c->kind().name() +
         "' is still there when '" + screen.name + "' opens");
  }
  ++opens_;
  opened_name_ = screen.name;
  if (trace_) trace_->line("open " + screen.name);
  if (!catalogue_.count(opened_name_)) fail("opened '" + opened_name_ + "', not in the catalogue");
  opened_at_ = frame_;
  last_touch_ = frame_;
  presses_ = 0;
  previous_.clear();
}

void InvariantChecker::on_end() {
  ended_ = true;
  ++stats_.app_ends;
  if (trace_) trace_->line("end");
  if (rt_->current_screen_name() != "rm_main_menu") fail("the app ended away from rm_main_menu");
}

// --- the monkey ---

void InvariantChecker::frame_begun(long frame) {
  frame_ = frame;
}

void InvariantChecker::jumped() {
  idle_.input();
  quiz_armed_ = false;
}

void InvariantChecker::pointer_event(bool press) {
  idle_.input();
  last_touch_ = frame_;
  if (press) ++presses_;
  quiz_armed_ = false;
}

void InvariantChecker::notifying(const nlohmann::json& map) {
  ++stats_.notifications;
  idle_.input();
  in_notify_ = true;
  notify_map_ = map;
  notify_logs_ = notify_loads_ = 0;
  notify_controls_ = count_family("ad_control");
}

void InvariantChecker::notified() {
  in_notify_ = false;
  const bool typed = notify_map_.is_object() && notify_map_.contains("type");
  bool reloads = false;
  if (typed && notify_map_.find("type")->is_string()) {
    const auto& type = notify_map_.find("type")->get_ref<const std::string&>();
    reloads =
        std::find(reloading_types.begin(), reloading_types.end(), type) != reloading_types.end();
  }
  const int logs = typed ? notify_controls_ : 0;
  const int loads = reloads ? notify_controls_ : 0;
  if (notify_logs_ != logs || notify_loads_ != loads)
    fail("notification " +
         notify_map_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " to " +
         std::to_string(notify_controls_) + " advert controls gave " +
         std::to_string(notify_logs_) + " log lines and " + std::to_string(notify_loads_) +
         " loads, not " + std::to_string(logs) + " and " + std::to_string(loads));
}

// --- the checks of a frame ---

int InvariantChecker::count_family(std::string_view family) const {
  int n = 0;
  for (const auto& c : rt_->components()) {
    if (c->alive() && c->kind().family() == family) ++n;
  }
  return n;
}

void InvariantChecker::frame_done() {
  if (auto fault = idle_.frame_done(*rt_, frame_)) fail(*fault);
  const int opens = opens_;
  opens_ = 0;
  if (ended_) return;
  if (opens > 1) fail(std::to_string(opens) + " screens opened in one frame");
  check_open_screen();
  if (opens > 0) {
    opened();
  } else if (quiz_armed_ && frame_ >= last_fill_ + quiz_wait) {
    fail("a quiz screen left alone did not change screen " + std::to_string(quiz_wait) +
         " frames after its last slot was filled");
    quiz_armed_ = false;
  }
  if (rt_->components().size() >= max_components)
    fail(std::to_string(rt_->components().size()) + " components on one screen");
  check_reveal();
  check_quiz();
}

// A screen opened: the end of the quiz screen before, if it was waiting for its advance, and
// the start of the new one.
void InvariantChecker::opened() {
  if (quiz_armed_) {
    if (frame_ != last_fill_ + quiz_wait) {
      fail("a quiz screen left alone changed screen " + std::to_string(frame_ - last_fill_) +
           " frames after its last slot was filled, not " + std::to_string(quiz_wait));
    } else if (!starts_with(opened_name_, quiz_prefix_)) {
      fail("the quiz advance opened '" + opened_name_ + "', not a screen of its track");
    } else {
      ++stats_.quiz_advances_timed;
    }
    quiz_armed_ = false;
  }
  ++stats_.opens;
  stats_.screens_seen.insert(opened_name_);
  if (opened_name_ != rt_->current_screen_name())
    fail("'" + opened_name_ + "' opened but the open screen is another");
  check_placed();
  begin_instance();
}

void InvariantChecker::check_open_screen() {
  const ScreenId id = rt_->current_screen();
  if (!data_.screens().valid(id)) {
    fail("the open screen is no screen of the screen data");
    return;
  }
  if (!catalogue_.count(rt_->current_screen_name()))
    fail("the open screen '" + rt_->current_screen_name() + "' is not in the catalogue");
}

// Right after an open the list is exactly the new screen's placements, in order.
void InvariantChecker::check_placed() {
  const Screen& screen = rt_->screen(rt_->current_screen());
  const auto& list = rt_->components();
  if (list.size() != screen.placements.size()) {
    fail("'" + screen.name + "' opened with " + std::to_string(list.size()) +
         " components; its screen data places " + std::to_string(screen.placements.size()));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Placement& p = screen.placements[i];
    const Component& c = *list[i];
    if (&c.kind() != p.kind || c.xstart != p.x || c.ystart != p.y || !c.alive())
      fail("component " + std::to_string(i) + " of '" + screen.name + "' is '" + c.kind().name() +
           "', not the placed '" + p.kind->name() + "'");
  }
}

void InvariantChecker::begin_instance() {
  reveal_end_ = -1;
  family_.clear();
  for (const auto& c : rt_->components()) {
    if (auto* m = dynamic_cast<const spell_button*>(c.get())) family_.push_back(m);
  }
  target_ = data_.learn_tables.scale_of(rt_->current_screen());
  growth_frames_ = growth_frames(target_);

  const std::string& name = rt_->current_screen_name();
  quiz_prefix_.clear();
  for (const char* prefix : {"rmquizeasy", "rmquizhard"}) {
    if (starts_with(name, prefix)) quiz_prefix_ = prefix;
  }
  slots_before_ = count_family("quiz_slot");
  quiz_armed_ = false;
  last_fill_ = -1;
}

long InvariantChecker::reveal_frames() const {
  if (family_.empty()) return 0;
  return static_cast<long>(family_.size()) * growth_frames_ + 1;
}

void InvariantChecker::check_reveal() {
  if (family_.empty()) return;
  bool done = true;
  for (const spell_button* m : family_) done = done && !m->run;
  const long n = static_cast<long>(family_.size());
  const long run_frames = n * growth_frames_;
  const long since_open = frame_ - opened_at_;
  const std::string members = std::to_string(n) + " members at " + format_number(target_);

  if (reveal_end_ >= 0) {
    if (!done) fail("a reveal that had ended started again (" + members + ")");
    return;
  }
  if (done) {
    reveal_end_ = frame_;
    if (last_touch_ != opened_at_) ++stats_.reveals_touched;
  }
  if (last_touch_ == opened_at_) {
    // Left alone from the open: every member stops in frame n*N+1, not a frame sooner.
    if (done && since_open < run_frames + 1)
      fail("a reveal left alone ended after " + std::to_string(since_open) + " frames, not " +
           std::to_string(run_frames + 1) + " (" + members + ")");
    if (since_open == run_frames + 1) {
      if (!done)
        fail("a reveal left alone had not ended after " + std::to_string(run_frames + 1) +
             " frames (" + members + ")");
      for (const spell_button* m : family_) {
        if (m->xscale != target_ || m->yscale != target_)
          fail("'" + m->kind().name() + "' ended its reveal at scale " + format_number(m->xscale) +
               " x " + format_number(m->yscale) + ", not " + format_number(target_));
      }
      ++stats_.reveals_exact;
    }
    return;
  }
  if (done) return;
  if (frame_ - last_touch_ > run_frames + reveal_slack)
    fail("a reveal had not ended " + std::to_string(frame_ - last_touch_) +
         " frames after the last pointer event (" + members + ")");
  else if (since_open > run_frames + 1 + presses_ * press_delay)
    fail("a reveal had not ended " + std::to_string(since_open) + " frames after the open, with " +
         std::to_string(presses_) + " presses (" + members + ")");
}

// Whether a button has been released and may still change the screen by itself.
bool InvariantChecker::button_busy() const {
  for (const auto& c : rt_->components()) {
    if (!c->alive()) continue;
    if (auto* b = dynamic_cast<const wiggle_button*>(c.get()); b && b->anim.wiggle) return true;
    if (auto* m = dynamic_cast<const menu_button*>(c.get()); m && m->timer0 > 0) return true;
  }
  return false;
}

void InvariantChecker::check_quiz() {
  if (quiz_prefix_.empty()) return;
  const int slots = count_family("quiz_slot");
  if (slots_before_ > 0 && slots == 0) {
    ++stats_.quiz_fills;
    last_fill_ = frame_;
    quiz_armed_ = !button_busy();
  }
  slots_before_ = slots;
}

}  // namespace wg::monkey
