// A data file that cannot be used: the message names the file and the entry.
#pragma once

#include <stdexcept>
#include <string>

namespace wg {

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace wg
