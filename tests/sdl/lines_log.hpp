// A log that keeps its lines, for tests of what the platform says.
#pragma once

#include <string>
#include <vector>

#include "runtime/platform.hpp"

namespace wg::test {

class LinesLog : public Log {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }
  std::string text() const {
    std::string all;
    for (const auto& l : lines) all += l + '\n';
    return all;
  }

  std::vector<std::string> lines;
};

}  // namespace wg::test
