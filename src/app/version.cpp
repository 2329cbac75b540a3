#include "app/version.hpp"

namespace wg {

// WG_VERSION is set by the build from project(... VERSION ...), on this file's library only.
const char* version() {
  return WG_VERSION;
}

}  // namespace wg
