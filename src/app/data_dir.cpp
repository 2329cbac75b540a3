#include "app/data_dir.hpp"

#include <stdexcept>
#include <string>
#include <system_error>

namespace wg {

namespace {

bool is_folder(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path find_data_dir(const char* env_value, const std::filesystem::path& exe_dir) {
  if (env_value && *env_value) return env_value;
  if (exe_dir.empty())
    throw std::runtime_error(
        "no data folder: WORDGARDEN_ASSETS is not set and the executable's folder is unknown");
  const auto build_tree = exe_dir / "assets";
  if (is_folder(build_tree)) return build_tree;
  const auto installed = (exe_dir / ".." / "share" / "wordgarden").lexically_normal();
  if (is_folder(installed)) return installed;
  throw std::runtime_error("no data folder: WORDGARDEN_ASSETS is not set, and neither " +
                           build_tree.string() + " nor " + installed.string() + " is a folder");
}

}  // namespace wg
