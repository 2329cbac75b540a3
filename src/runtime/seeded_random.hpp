// The pseudo-random generator of the app and the runner.
#pragma once

#include <optional>
#include <random>

#include "runtime/platform.hpp"

namespace wg {

// A Mersenne twister with an unbiased draw. With a fixed seed, every reseed "from the clock"
// reseeds from that seed instead, so that runs repeat.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::optional<unsigned long> seed) : seed_(seed) { reseed_from_clock(); }
  void reseed_from_clock() override;
  int uniform(int lo, int hi) override;

 private:
  std::optional<unsigned long> seed_;
  std::mt19937 engine_;
};

}  // namespace wg
