// Telling a machine with a graphics device from one without, by its device folder.
#include "platform/sdl/gpu_device.hpp"

#include <gtest/gtest.h>

#include "temp_assets.hpp"

namespace wg {
namespace {

TEST(GpuDevice, ARenderNodeOrAnNvidiaDeviceCountsAndNothingElseDoes) {
  struct Case {
    const char* file;  // made under the scratch folder; null for none
    bool present;
  };
  const Case cases[] = {
      {nullptr, false},         {"dri/card0", false},     {"dri/by-path/x", false},
      {"dri/renderD128", true}, {"dri/renderD129", true}, {"nvidia0", true},
      {"nvidiactl", false},
  };
  for (const Case& c : cases) {
    test::TempAssets dev;
    if (c.file) dev.write(c.file, "");
    EXPECT_EQ(gpu_device_present(dev.dir()), c.present) << (c.file ? c.file : "(empty)");
  }
}

TEST(GpuDevice, AMissingFolderHasNone) {
  EXPECT_FALSE(gpu_device_present("/nonexistent-dev-folder"));
}

}  // namespace
}  // namespace wg
