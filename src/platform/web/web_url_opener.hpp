// Web addresses in the browser build: none is opened. The page loads nothing from another site
// and a child's tap never leads out of it; the store page the main menu's star names belongs to
// the phone app. Each address asked for is said once per call on the log.
#pragma once

#include "runtime/platform.hpp"

namespace wg {

class WebUrlOpener : public UrlOpener {
 public:
  // `log` must outlive this.
  explicit WebUrlOpener(Log& log) : log_(log) {}
  void open(std::string_view url) override;

 private:
  Log& log_;
};

}  // namespace wg
