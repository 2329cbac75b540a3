// The app's pseudo-random generator in a monkey run. A reseed "from the clock" takes the next
// seed from a stream derived from the run's seed, so that every quiz advance draws afresh and
// a run with the same seed still repeats exactly.
#pragma once

#include <random>

#include "runtime/platform.hpp"

namespace wg::monkey {

class AppRandom : public Random {
 public:
  explicit AppRandom(unsigned long seed) : seeds_(seed ^ 0x9e3779b97f4a7c15ull) {
    reseed_from_clock();
  }
  void reseed_from_clock() override {
    engine_.seed(static_cast<std::mt19937::result_type>(seeds_()));
  }
  int uniform(int lo, int hi) override {
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
  }

 private:
  std::mt19937_64 seeds_;
  std::mt19937 engine_;
};

}  // namespace wg::monkey
