// Web addresses in the browser build: the store page the main menu's star names opens in a new
// tab, with no handle back to the page and no referrer, as a phone opens it beside the app. The
// page itself loads nothing from another site. Outside a browser (the desktop's tests) nothing
// opens and the address is said on the log.
#pragma once

#include "runtime/platform.hpp"

namespace wg {

class WebUrlOpener : public UrlOpener {
 public:
  // `log` must outlive this.
  explicit WebUrlOpener(Log& log) : log_(log) {}
  void open(std::string_view url) override;

 private:
  // Used only outside a browser, where nothing can open.
  [[maybe_unused]] Log& log_;
};

}  // namespace wg
