// Where the app's data folder is: named by the environment, beside the executable (a build
// tree), or in the share folder of the prefix the executable is installed in.
#pragma once

#include <filesystem>

namespace wg {

// env_value: $WORDGARDEN_ASSETS (null when unset); exe_dir: the executable's folder with its
// links resolved (empty when unknown). In order: env_value when set and not empty, as given;
// exe_dir/assets when it is a folder; exe_dir/../share/wordgarden when it is a folder. Throws
// std::runtime_error naming every place it looked when none applies.
std::filesystem::path find_data_dir(const char* env_value, const std::filesystem::path& exe_dir);

}  // namespace wg
