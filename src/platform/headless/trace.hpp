// The scenario runner's trace: one line per thing done that a person could see or hear,
// each starting with the frame in which it was done.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace wg {

// Shortest text that reads back to the same double.
std::string format_number(double v);

class Trace {
 public:
  explicit Trace(std::ostream& out) : out_(out) {}
  void set_frame(long frame) { frame_ = frame; }
  long frame() const { return frame_; }
  void line(std::string_view text) { out_ << frame_ << ' ' << text << '\n'; }

 private:
  std::ostream& out_;
  long frame_ = 0;
};

}  // namespace wg
