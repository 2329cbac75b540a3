// A job starts on a thread of its own, or runs on the caller's when no thread can be started.
#include "runtime/start_or_defer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace wg {
namespace {

using Job = std::function<std::thread::id()>;
using Start = std::function<std::future<std::thread::id>(Job&)>;

TEST(StartOrDefer, RunsOnAThreadOfItsOwnOrElseOnTheCallers) {
  struct Case {
    const char* what;
    Start start;
    bool on_caller;
  };
  const Case cases[] = {
      {"a thread starts", [](Job& job) { return std::async(std::launch::async, job); }, false},
      {"no thread can start",
       [](Job&) -> std::future<std::thread::id> {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       true},
  };
  for (const auto& c : cases) {
    int runs = 0;
    std::future<std::thread::id> ran = start_or_defer(Job([&runs] {
                                                        ++runs;
                                                        return std::this_thread::get_id();
                                                      }),
                                                      c.start);
    ASSERT_TRUE(ran.valid()) << c.what;
    EXPECT_EQ(ran.get() == std::this_thread::get_id(), c.on_caller) << c.what;
    EXPECT_EQ(runs, 1) << c.what;
  }
}

}  // namespace
}  // namespace wg
