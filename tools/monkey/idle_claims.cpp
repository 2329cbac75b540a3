/*
 * Compares a finished frame with the claim in force, then takes the runtime's next claim. During a
 * frame, input() and activity() just leave marks; frame_done reads and clears them and stores the
 * component snapshot that the following frame is compared with. Input cancels the claim in force,
 * and an ended app leaves none open.
 */
#include "idle_claims.hpp"

#include <algorithm>

namespace wg::monkey {

void IdleClaims::restart() {
  input_ = true;
  activity_.reset();
  claimed_until_ = 0;
  before_.clear();
}

void IdleClaims::activity(const std::string& what) {
  if (!activity_) activity_ = what;
}

std::vector<IdleClaims::Item> IdleClaims::snapshot(const Runtime& rt) {
  std::vector<Item> items;
  items.reserve(rt.components().size());
  for (const auto& c : rt.components()) {
    // A component that is no longer alive is left out even while the list still holds it, so its
    // end shows as a smaller count.
    if (c->alive())
      items.push_back({c.get(), &c->kind(), c->x, c->y, c->xscale, c->yscale, c->depth});
  }
  return items;
}

std::string IdleClaims::differences(const std::vector<Item>& before,
                                    const std::vector<Item>& after) {
  if (before.size() != after.size())
    return std::to_string(before.size()) + " components became " + std::to_string(after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    return "component " + std::to_string(i) + " ('" + after[i].kind->name() + "') changed";
  }
  return {};
}

std::optional<std::string> IdleClaims::frame_done(const Runtime& rt, long frame) {
  std::optional<std::string> fault;
  std::vector<Item> now = snapshot(rt);
  if (input_) {
    claimed_until_ = 0;
  } else if (frame <= claimed_until_) {
    ++stats_.idle_checked;
    std::string what = activity_ ? *activity_ : differences(before_, now);
    if (!what.empty())
      fault = "frame " + std::to_string(frame) + ", claimed idle after frame " +
              std::to_string(claimed_at_) + " (" + std::to_string(claimed_) +
              " frames), came without input but " + what;
  }
  input_ = false;
  activity_.reset();
  before_ = std::move(now);
  if (rt.ended()) {
    claimed_until_ = 0;
    return fault;
  }
  const long idle = rt.frames_idle();
  if (idle > 0) {
    ++stats_.claims;
    // A longer claim made now covers what an earlier one left open.
    const long until = idle > (1L << 40) ? (1L << 40) : frame + idle;
    // A claim of 10 after frame 100 covers frames 101 to 110; one of 3 after frame 105 reaches 108
    // and leaves 110 standing.
    if (until > claimed_until_) {
      claimed_until_ = until;
      claimed_at_ = frame;
      claimed_ = idle;
    }
  }
  return fault;
}

}  // namespace wg::monkey
