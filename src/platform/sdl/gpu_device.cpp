#include "platform/sdl/gpu_device.hpp"

#include <system_error>

namespace wg {

bool gpu_device_present(const std::filesystem::path& dev) {
  std::error_code ec;
  if (std::filesystem::exists(dev / "nvidia0", ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(dev / "dri", ec)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace wg
