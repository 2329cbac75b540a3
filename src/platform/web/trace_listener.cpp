#include "platform/web/trace_listener.hpp"

namespace wg {

void TraceListener::on_open(const Screen& screen) {
  // Flushed at once: the page's console gets each line as it is written.
  out_ << "wg open " << screen.name << std::endl;
  next_.on_open(screen);
}

}  // namespace wg
