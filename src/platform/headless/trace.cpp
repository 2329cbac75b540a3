#include "platform/headless/trace.hpp"

#include <charconv>

namespace wg {

std::string format_number(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

}  // namespace wg
