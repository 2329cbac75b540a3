#include "platform/sdl/pointer_queue.hpp"

namespace wg {

bool PointerQueue::take(const SDL_Event& e, const PointerMapping& mapping) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      events_.push_back({PointerEvent::Type::move, mapping.to_design(e.motion.x, e.motion.y)});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      events_.push_back(
          {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::press : PointerEvent::Type::release,
           mapping.to_design(e.button.x, e.button.y)});
      return true;
    default:
      return false;
  }
}

std::vector<PointerEvent> PointerQueue::drain() {
  std::vector<PointerEvent> out;
  out.swap(events_);
  return out;
}

}  // namespace wg
