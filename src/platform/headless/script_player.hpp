// Plays a parsed script into a runtime frame by frame, as the scenario runner defines it: the
// frame-0 lines before start-up, then in frame F the timers, F's events in script order, the
// frame handlers and any screen change.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/script.hpp"
#include "runtime/runtime.hpp"

namespace wg {

// A script line that cannot be carried out (its target matches nothing, or an empty box).
struct ScriptFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The point a pointer line aims at, resolved on the open screen as it is now.
Point script_target(const Runtime& rt, const ScriptEvent& e);

// Runs frames 0..last (fewer if the app ends). `on_dump` runs for each dump line, in the
// event phase of its frame. Throws ScriptFailure.
void play_script(Runtime& rt, RecordingAds& ads, const std::vector<ScriptEvent>& events, long last,
                 std::optional<ScreenId> first, const std::function<void()>& on_dump);

}  // namespace wg
