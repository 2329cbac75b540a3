#include "app/file_checks.hpp"

#include <algorithm>
#include <thread>
#include <vector>

namespace wg {

std::string first_failure(std::size_t count, const std::function<std::string(std::size_t)>& check) {
  // Beyond four threads the checks wait on each other in the kernel's path lookup.
  constexpr std::size_t max_threads = 4;
  constexpr std::size_t per_thread = 64;
  const std::size_t threads =
      std::min({max_threads, std::max<std::size_t>(1, std::thread::hardware_concurrency()),
                (count + per_thread - 1) / per_thread});
  std::vector<std::string> messages(count);
  const auto run = [&](std::size_t first) {
    for (std::size_t i = first; i < count; i += std::max<std::size_t>(threads, 1))
      messages[i] = check(i);
  };
  if (threads <= 1) {
    run(0);
  } else {
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run, t);
    run(0);
  }
  for (auto& m : messages)
    if (!m.empty()) return m;
  return "";
}

}  // namespace wg
