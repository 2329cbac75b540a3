// Whether a Linux machine has a graphics device that OpenGL can run on. Without one, OpenGL
// falls back to a software rasteriser (Mesa's llvmpipe), which in this app costs about three
// times the CPU of SDL's own software renderer and some 85 MB more memory, so the front end
// picks SDL's.
#pragma once

#include <filesystem>

namespace wg {

// Looks for a DRM render node (dri/renderD*) or an NVIDIA device (nvidia0) under `dev`.
bool gpu_device_present(const std::filesystem::path& dev);

}  // namespace wg
