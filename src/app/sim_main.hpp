// The scenario runner as a program: its arguments, loading the data, one run.
#pragma once

#include <iosfwd>

namespace wg {

// Returns the exit status: 0, or 2 with a message on `err`.
int sim_main(int argc, const char* const* argv, std::istream& in, std::ostream& out,
             std::ostream& err);

}  // namespace wg
