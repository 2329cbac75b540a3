#include "runtime/seeded_random.hpp"

#include <chrono>

namespace wg {

void SeededRandom::reseed_from_clock() {
  if (seed_) {
    engine_.seed(static_cast<std::mt19937::result_type>(*seed_));
  } else {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
               std::chrono::system_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::mt19937::result_type>(now));
  }
}

int SeededRandom::uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

}  // namespace wg
