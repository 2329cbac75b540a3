// What the fuzz targets share: the source tree's assets, loaded once per fuzzing process (the
// fuzzer's entry point is a plain function, so the data it needs lives in a function-local
// static), and kind registries made afresh so that no input sees what an earlier one left.
#pragma once

#include <memory>

#include "app/app_data.hpp"
#include "runtime/kind_registry.hpp"

namespace wg::fuzz {

AppData& app_data();

// A registry with every family of the app defined, no kind made yet.
std::unique_ptr<KindRegistry> fresh_kinds(const AppData& data);

// Stops the run with a message when a target's own oracle finds a fault.
[[noreturn]] void fault(const char* what, const std::string& detail);

// A refusal's message is one line of printable ASCII of bounded length: whatever bytes the
// data holds are escaped and long values cut.
void expect_one_printable_line(const std::string& message);

}  // namespace wg::fuzz
