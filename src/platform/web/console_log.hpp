// The page's debug log: one line per call on standard output, which the page shows on its
// console as information. (Standard error, the console's errors, is kept for start-up
// failures.)
#pragma once

#include <iostream>

#include "runtime/platform.hpp"

namespace wg {

class ConsoleLog : public Log {
 public:
  void line(std::string_view text) override { std::cout << text << std::endl; }
};

}  // namespace wg
