// Checks many files at once: start-up looks at some 900 pictures and sounds, each look a few
// system calls that mostly wait on the kernel, so a few threads share them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace wg {

// Runs check(0) .. check(count - 1), in any order and on several threads at once, and returns
// the message of the first in index order that fails (a non-empty message), or "" if none does:
// the same answer as checking them one after the other. `check` must be safe to run in parallel;
// should it throw (std::bad_alloc), the exception is thrown again on the caller's thread once
// every thread has ended.
std::string first_failure(std::size_t count, const std::function<std::string(std::size_t)>& check);

}  // namespace wg
