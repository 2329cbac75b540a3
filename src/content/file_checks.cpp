#include "content/file_checks.hpp"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace wg {

std::string first_failure(std::size_t count, const std::function<std::string(std::size_t)>& check) {
  std::vector<std::string> messages(count);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser build without threads (its C++ library has no std::jthread either): every check
  // on the caller's thread.
  for (std::size_t i = 0; i < count; ++i) messages[i] = check(i);
#else
  // Four threads do most of the gain (loading all data 14 -> 10 ms in the benchmark); eight
  // add little more and would take all of a phone's cores.
  constexpr std::size_t max_threads = 4;
  constexpr std::size_t per_thread = 64;
  const std::size_t stride = std::max<std::size_t>(
      1, std::min({max_threads, std::size_t{std::thread::hardware_concurrency()},
                   (count + per_thread - 1) / per_thread}));
  // A check that throws all the same (memory running out as it builds its message) must not
  // end the process from a thread of the pool: the first such fault is thrown again here.
  std::mutex fault_lock;
  std::exception_ptr fault;
  const auto run = [&](std::size_t first) {
    try {
      for (std::size_t i = first; i < count; i += stride) messages[i] = check(i);
    } catch (...) {
      const std::lock_guard<std::mutex> hold(fault_lock);
      if (!fault) fault = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> pool;
    std::size_t share = 1;
    try {
      for (; share < stride; ++share) pool.emplace_back(run, share);
    } catch (const std::system_error&) {
      // No thread to be had: the shares left are checked here.
      for (std::size_t rest = share; rest < stride; ++rest) run(rest);
    }
    run(0);
  }  // the pool joins here
  if (fault) std::rethrow_exception(fault);
#endif
  for (const auto& m : messages)
    if (!m.empty()) return m;
  return "";
}

}  // namespace wg
