// The message of the LoadError a call throws, for tests of refused data.
#pragma once

#include <functional>
#include <string>

#include "content/load_error.hpp"

namespace wg::test {

// The call's LoadError message, or "(no error)" if it throws none.
inline std::string load_error(const std::function<void()>& f) {
  try {
    f();
  } catch (const LoadError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace wg::test
