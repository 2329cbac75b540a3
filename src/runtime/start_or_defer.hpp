// Starts a job on a thread of its own, or else leaves it to the thread that waits for it.
#pragma once

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace wg {

// Starts job through start (in the app, std::async with std::launch::async). Where no thread
// can be started (start throws std::system_error: a limit on the user's processes, or no
// address space for the thread's stack), the job runs instead on the thread that first asks
// the future for its result.
template <typename Job, typename Start>
std::future<std::invoke_result_t<Job&>> start_or_defer(Job job, Start start) {
  try {
    return start(job);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(job));
  }
}

}  // namespace wg
