#include "platform/web/web_url_opener.hpp"

#include <string>

namespace wg {

void WebUrlOpener::open(std::string_view url) {
  log_.line("wordgarden: the page opens no other site (" + std::string(url) + ")");
}

}  // namespace wg
