// The answer "no frame ahead has anything due": what a component, an advertising service or a
// loop observer gives when, left without input, it would never change anything by itself.
#pragma once

#include <limits>

namespace wg {

inline constexpr long idle_for_ever = std::numeric_limits<long>::max();

}  // namespace wg
