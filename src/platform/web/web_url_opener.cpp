#include "platform/web/web_url_opener.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <string>

namespace wg {

void WebUrlOpener::open(std::string_view url) {
  const std::string address(url);
#ifdef __EMSCRIPTEN__
  // The tap that asked for it is a frame or a wiggle ago, within the browser's window for a
  // gesture's pop-up. With noopener the browser returns no handle, so success cannot be told.
  // EM_ASM names its arguments $0, $1, ...
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, address.c_str());
#pragma clang diagnostic pop
#else
  log_.line("wordgarden: no browser to open " + address + " in");
#endif
}

}  // namespace wg
