#include "platform/sdl/scene_snapshot.hpp"

#include "runtime/runtime.hpp"

namespace wg {

bool SceneSnapshot::update(const Runtime& rt) {
  next_.clear();
  for (const auto& c : rt.components()) {
    if (!c->alive() || c->kind().picture().layers.empty()) continue;
    next_.push_back({&c->kind(), c->x, c->y, c->xscale, c->yscale, c->depth});
  }
  const bool changed = !taken_ || next_ != items_;
  std::swap(items_, next_);
  taken_ = true;
  return changed;
}

}  // namespace wg
