// What must hold after every frame of a monkey run, whatever the input: one screen of the
// catalogue open, nothing left over from the screen before, reveals and quiz advances on time
// when left alone, bounded component counts, only known sounds, no advert request before
// the child-directed flag, and the frames the runtime claims idle doing nothing (IdleClaims). It
// listens to the runtime and reads the recording platform's trace.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/app_data.hpp"
#include "idle_claims.hpp"
#include "runtime/runtime.hpp"

namespace wg {
class Trace;
class spell_button;
}  // namespace wg

namespace wg::monkey {

struct CheckStats {
  long opens = 0;
  long reveals_exact = 0;        // left alone from the open: ended in exactly n*N+1 frames
  long reveals_touched = 0;      // pressed while revealing: ended within the bound
  long quiz_fills = 0;           // last slot filled
  long quiz_advances_timed = 0;  // left alone after it: changed screen in exactly 65 frames
  long notifications = 0;
  long sounds = 0;
  long ad_calls = 0;
  long app_ends = 0;
  std::set<std::string> screens_seen;
};

class InvariantChecker : public RuntimeListener {
 public:
  // Frames a reveal may run on beyond members * growth frames, counted from the last pointer
  // event, and how much one press may delay it.
  static constexpr long reveal_slack = 120;
  static constexpr long press_delay = 15;
  static constexpr long quiz_wait = 65;
  static constexpr std::size_t max_components = 200;

  explicit InvariantChecker(const AppData& data);

  // A fresh runtime and advertising service (app start); `android` as the runtime answers.
  void attach(Runtime& rt, Trace& trace, bool android);

  // The recording platform's trace, line by line.
  void on_line(std::string_view line);

  // RuntimeListener.
  void on_frame_start(long frame) override;
  void on_open(const Screen& screen) override;
  void on_handlers_done() override;
  void on_end() override;

  // What the monkey does, told as it does it.
  void frame_begun(long frame);
  // A jump by Runtime::start, between frames: before and after the call.
  void before_start();
  void after_start();
  void jumped();  // a jump by a change request
  void pointer_event(bool press);
  void notifying(const nlohmann::json& map);
  void notified();
  // Every check of the frame; afterwards violation() holds the first fault, if any.
  void frame_done();

  const std::optional<std::string>& violation() const { return violation_; }
  const CheckStats& stats() const { return stats_; }
  const IdleStats& idle_stats() const { return idle_.stats(); }

  // For the monkey's choices: frames that leave the open screen's reveal time to end exactly
  // (0 on screens without one); the last slot of a quiz screen was filled in this frame.
  long reveal_frames() const;
  bool quiz_just_filled() const { return quiz_armed_ && last_fill_ == frame_; }

 private:
  void fail(const std::string& what);
  void on_ad_call(std::string_view call);
  void on_log(std::string_view text);
  void on_sound(std::string_view rest);
  void check_open_screen();
  void opened();
  void check_placed();
  void begin_instance();
  void check_reveal();
  void check_quiz();
  bool button_busy() const;
  int count_family(std::string_view family) const;

  const AppData& data_;
  Runtime* rt_ = nullptr;
  Trace* trace_ = nullptr;
  bool android_ = false;
  std::unordered_set<std::string> catalogue_;
  std::unordered_set<std::string> sound_files_seen_;
  std::optional<std::string> violation_;
  CheckStats stats_;
  IdleClaims idle_;

  long frame_ = 0;  // the monkey's frame count, across app starts
  int opens_ = 0;   // opens seen since the last check
  std::string opened_name_;
  long opened_at_ = 0;
  std::vector<const Component*> previous_;  // the components before the latest change
  bool ended_ = false;

  // The advertising service's run since its last init.
  enum class AdState { fresh, initialised, child_directed };
  AdState ad_ = AdState::fresh;

  // The notification being delivered.
  bool in_notify_ = false;
  nlohmann::json notify_map_;
  int notify_controls_ = 0;
  int notify_logs_ = 0;
  int notify_loads_ = 0;

  // The reveal of the open screen.
  std::vector<const spell_button*> family_;
  double target_ = 1;
  long growth_frames_ = 0;
  long last_touch_ = 0;
  long presses_ = 0;
  long reveal_end_ = -1;

  // The quiz of the open screen.
  std::string quiz_prefix_;  // "rmquizeasy" or "rmquizhard"; empty elsewhere
  int slots_before_ = 0;
  long last_fill_ = -1;
  bool quiz_armed_ = false;
};

}  // namespace wg::monkey
