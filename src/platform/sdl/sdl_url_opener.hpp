// Opens web addresses with the system's own handler (a browser, the store app), never through
// a shell.
#pragma once

#include "runtime/platform.hpp"

namespace wg {

class SdlUrlOpener : public UrlOpener {
 public:
  void open(std::string_view url) override;
};

}  // namespace wg
