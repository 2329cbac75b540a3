// The app's debug log: one line per call on standard error.
#pragma once

#include <iostream>

#include "runtime/platform.hpp"

namespace wg {

class StderrLog : public Log {
 public:
  void line(std::string_view text) override { std::cerr << text << '\n'; }
};

}  // namespace wg
