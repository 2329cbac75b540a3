// Opens web addresses with the system's own handler (a browser, the store app), never through
// a shell.
#pragma once

#include "runtime/platform.hpp"

namespace wg {

class SdlUrlOpener : public UrlOpener {
 public:
  // Says on `log` when an address cannot be opened.
  explicit SdlUrlOpener(Log& log) : log_(log) {}
  void open(std::string_view url) override;

 private:
  Log& log_;
};

}  // namespace wg
