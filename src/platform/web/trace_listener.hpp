// The page's test trace of screen opens: writes "wg open SCREEN_NAME" for every screen that
// opens, the first at start-up, and passes every call on to the listener it wraps (the front
// end), which the runtime then hears from as before.
#pragma once

#include <ostream>

#include "runtime/runtime.hpp"

namespace wg {

class TraceListener : public RuntimeListener {
 public:
  // Both must outlive this.
  TraceListener(RuntimeListener& next, std::ostream& out) : next_(next), out_(out) {}

  void on_frame_start(long frame) override { next_.on_frame_start(frame); }
  void on_open(const Screen& screen) override;
  void on_handlers_done() override { next_.on_handlers_done(); }
  void on_end() override { next_.on_end(); }

 private:
  RuntimeListener& next_;
  std::ostream& out_;
};

}  // namespace wg
