#include "platform/headless/script_player.hpp"

namespace wg {

Point script_target(const Runtime& rt, const ScriptEvent& e) {
  if (!e.at_component) return {e.x, e.y};
  int n = e.nth;
  for (const auto& c : rt.components()) {
    if (!c->alive() || !c->kind().matches(e.pattern) || n-- > 0) continue;
    const Box b = c->box();
    if (b.empty())
      throw ScriptFailure("line " + std::to_string(e.line) + ": '" + c->kind().name() +
                          "' has an empty box");
    return b.centre();
  }
  throw ScriptFailure("line " + std::to_string(e.line) + ": no component matches '" + e.pattern +
                      "#" + std::to_string(e.nth) + "'");
}

void play_script(Runtime& rt, RecordingAds& ads, const std::vector<ScriptEvent>& events, long last,
                 std::optional<ScreenId> first, const std::function<void()>& on_dump) {
  std::size_t next = 0;
  for (; next < events.size() && events[next].frame == 0; ++next)
    ads.set_loaded(events[next].loaded);
  rt.start(first);
  for (long f = 1; f <= last && !rt.ended(); ++f) {
    rt.begin_frame();
    for (; next < events.size() && events[next].frame == f; ++next) {
      const ScriptEvent& e = events[next];
      switch (e.verb) {
        case ScriptEvent::Verb::press:
          rt.press(script_target(rt, e));
          break;
        case ScriptEvent::Verb::move:
          rt.move(script_target(rt, e));
          break;
        case ScriptEvent::Verb::release:
          rt.release(script_target(rt, e));
          break;
        case ScriptEvent::Verb::tap: {
          const Point p = script_target(rt, e);
          rt.press(p);
          rt.release(p);
          break;
        }
        case ScriptEvent::Verb::notify:
          rt.notify(e.map);
          break;
        case ScriptEvent::Verb::ad_loaded:
          ads.set_loaded(e.loaded);
          break;
        case ScriptEvent::Verb::dump:
          if (on_dump) on_dump();
          break;
      }
    }
    rt.end_frame();
  }
}

}  // namespace wg
