#include "app/deferred_checks.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void DeferredChecks::begin() {
  if (begun_) return;
  begun_ = true;
  checks_ = start_();
}

bool DeferredChecks::passed() {
  begin();
  if (!fault_) fault_ = checks_.get();
  return fault_->empty();
}

void CheckedSound::play(std::string_view name, int priority) {
  if (checks_.passed()) inner_.play(name, priority);
}

void CheckedLoop::on_step(Runtime& rt) {
  if (!checks_.passed()) {
    // The end comes at the end of this step, before any screen it asked for opens.
    rt.end_app();
    return;
  }
  stepped_ = true;
  if (inner_) inner_->on_step(rt);
}

long CheckedLoop::frames_idle() const {
  if (!stepped_) return 0;
  return inner_ ? inner_->frames_idle() : idle_for_ever;
}

void CheckedLoop::on_present(const Presented& p) {
  checks_.begin();
  if (inner_) inner_->on_present(p);
}

}  // namespace wg
