// Holds the runtime to its word on idle frames: after every frame the runtime says how many
// coming frames do nothing without input (Runtime::frames_idle), and each such frame that then
// comes with no pointer event, notification or jump must leave the trace without a line (no
// sound, address, advert call, screen opened or app end) and every component as it was (none
// made or destroyed, none moved, scaled or put at another depth). The window loop sleeps
// through the frames claimed, so a kind that says it is idle while it is not shows here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.hpp"

namespace wg::monkey {

struct IdleStats {
  long claims = 0;        // frames after which the runtime claimed at least one idle frame
  long idle_checked = 0;  // claimed frames that came without input and were checked
};

class IdleClaims {
 public:
  // A fresh runtime: nothing claimed yet.
  void restart();
  // Input in the frame under way: what was claimed before holds no more.
  void input() { input_ = true; }
  // Something the trace shows happened in the frame under way.
  void activity(const std::string& what);
  // The frame `frame` has ended: checks it if it was claimed, then takes the runtime's claim
  // for the frames after it. Returns the fault, if any.
  std::optional<std::string> frame_done(const Runtime& rt, long frame);

  const IdleStats& stats() const { return stats_; }

 private:
  struct Item {
    const Component* c;
    const Kind* kind;
    double x, y, xscale, yscale, depth;
    friend bool operator==(const Item&, const Item&) = default;
  };
  static std::vector<Item> snapshot(const Runtime& rt);
  static std::string differences(const std::vector<Item>& before, const std::vector<Item>& after);

  bool input_ = false;
  std::optional<std::string> activity_;  // the first thing that happened in this frame
  long claimed_until_ = 0;               // the last frame a claim covers
  long claimed_at_ = 0, claimed_ = 0;    // the frame that claimed it, and how many frames
  std::vector<Item> before_;
  IdleStats stats_;
};

}  // namespace wg::monkey
