// The programs' release number, from the build's project version.
#pragma once

namespace wg {

// "0.1.0": what every program's --version prints after its name.
const char* version();

}  // namespace wg
