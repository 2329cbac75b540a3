#include "runtime/runtime.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace wg {

Runtime::Runtime(const ScreenList& screens, KindRegistry& kinds, Platform platform, double width,
                 double height, RuntimeListener* listener)
    : screens_(screens),
      kinds_(kinds),
      platform_(platform),
      width_(width),
      height_(height),
      listener_(listener) {}

Runtime::~Runtime() = default;

// Runs f on each component alive at the moment it is reached, over the components that
// existed when the pass began: those created during the pass wait for the next one.
template <typename F>
void Runtime::each_alive(F&& f) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *components_[i];
    if (c.alive_) f(c);
  }
}

void Runtime::start(std::optional<ScreenId> first) {
  frame_ = 0;
  if (listener_) listener_->on_frame_start(frame_);
  open(first.value_or(ScreenId{0}));
}

void Runtime::open(ScreenId id) {
  components_.clear();
  current_ = id;
  if (listener_) listener_->on_open(screens_.at(id));
  for (const Placement& p : screens_.at(id).placements) {
    place(*p.kind, {p.x, p.y}, p.xscale, p.yscale, p.depth);
  }
}

Component& Runtime::place(const Kind& kind, Point at, double xscale, double yscale, double depth) {
  components_.push_back(kind.make());
  Component& c = *components_.back();
  c.x = c.xstart = at.x;
  c.y = c.ystart = at.y;
  c.xscale = xscale;
  c.yscale = yscale;
  c.depth = depth;
  c.on_create(*this);
  return c;
}

Component& Runtime::create(const Kind& kind, Point at, double depth) {
  return place(kind, at, 1, 1, depth);
}

void Runtime::begin_frame() {
  ++frame_;
  if (listener_) listener_->on_frame_start(frame_);
  each_alive([&](Component& c) {
    if (c.timer0 > 0 && --c.timer0 == 0) {
      c.timer0 = -1;
      c.on_timer(*this);
    }
  });
}

void Runtime::move(Point p) {
  const Point from = pointer_;
  pointer_ = p;
  each_alive([&](Component& c) {
    const Box b = c.box();
    if (b.contains(from) && !b.contains(p)) c.on_leave(*this);
  });
}

void Runtime::press(Point p) {
  move(p);
  each_alive([&](Component& c) {
    if (c.box().contains(p)) c.on_press(*this);
  });
}

void Runtime::release(Point p) {
  move(p);
  each_alive([&](Component& c) {
    if (c.box().contains(p)) c.on_release(*this);
  });
  each_alive([&](Component& c) { c.on_release_anywhere(*this); });
}

void Runtime::notify(const nlohmann::json& map) {
  each_alive([&](Component& c) { c.on_notify(*this, map); });
}

bool Runtime::outside(const Component& c) const {
  const Box b = c.box();
  return b.right < 0 || b.left > width_ || b.bottom < 0 || b.top > height_;
}

void Runtime::end_frame() {
  each_alive([&](Component& c) { c.on_frame(*this); });
  each_alive([&](Component& c) {
    const bool out = outside(c);
    if (out && !c.outside_) {
      c.outside_ = true;
      c.on_outside(*this);
    } else if (!out) {
      c.outside_ = false;
    }
  });
  if (listener_) listener_->on_handlers_done();
  if (end_requested_) {
    ended_ = true;
    if (listener_) listener_->on_end();
    return;
  }
  if (pending_) {
    ScreenId next = *pending_;
    pending_.reset();
    open(next);
  }
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return !c->alive_; });
}

long Runtime::frames_idle() const {
  if (ended_ || end_requested_ || pending_) return 0;
  long idle = idle_for_ever;
  for (const auto& c : components_) {
    // A destroyed one is only cleared at a frame's end; an outside state that differs from the
    // box's is reported (or cleared) in the next frame.
    if (!c->alive_ || outside(*c) != c->outside_) return 0;
    // A timer at t reaches zero in the t-th frame from now.
    if (c->timer0 > 0) idle = std::min(idle, c->timer0 - 1);
    idle = std::min(idle, c->frames_idle(*this));
    if (idle <= 0) return 0;
  }
  return idle;
}

void Runtime::change_screen(ScreenId id) {
  if (!pending_ && screens_.valid(id)) pending_ = id;
}

void Runtime::change_to_next() {
  if (current_.index + 1 < static_cast<int>(screens_.size())) change_screen({current_.index + 1});
}

void Runtime::change_to_previous() {
  if (current_.index > 0) change_screen({current_.index - 1});
}

bool Runtime::exists(const Kind& kind) const {
  return find_nth(kind, 0) != nullptr;
}

int Runtime::count(const Kind& kind) const {
  int n = 0;
  for (const auto& c : components_) {
    if (c->alive_ && c->kind().is_a(kind)) ++n;
  }
  return n;
}

Component* Runtime::find_nth(const Kind& kind, int n) const {
  for (const auto& c : components_) {
    if (c->alive_ && c->kind().is_a(kind) && n-- == 0) return c.get();
  }
  return nullptr;
}

bool Runtime::point_hit(const Kind& kind, Point p, const Component* except) const {
  for (const auto& c : components_) {
    if (c->alive_ && c.get() != except && c->kind().is_a(kind) && c->box().contains(p)) return true;
  }
  return false;
}

void Runtime::destroy(Component& c) {
  if (!c.alive_) return;
  c.alive_ = false;
  c.on_destroy(*this);
}

void Runtime::destroy_all(const Kind& kind) {
  each_alive([&](Component& c) {
    if (c.kind().is_a(kind)) destroy(c);
  });
}

}  // namespace wg
