// Reading a scenario script from a file, as the runner and the screenshot tool do.
#pragma once

#include <string>

namespace wg {

// The script file's bytes, at most one piece past what a script may hold (the script reader
// refuses those), so that a device that never ends is read no further. Throws
// std::runtime_error "cannot read script 'PATH': REASON" with the system's reason when the file
// cannot be opened or read (a folder, say).
std::string read_script_file(const std::string& path);

}  // namespace wg
