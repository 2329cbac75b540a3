// SDL's start-up reaches the desktop's services through libraries of their own: libdbus for the
// session bus, libpulse for the sound server (SDL's first audio driver, and ALSA's default
// device on most desktops). Where the service is not running, those libraries make it:
// libdbus starts a bus daemon through dbus-launch, libpulse makes its runtime folders
// (~/.config/pulse with a link to /tmp/pulse-*, or $XDG_RUNTIME_DIR/pulse) and may start the
// sound server. The app writes nothing and starts nothing, so where no such service is
// running it points each library at the place a running one would be, through the variables
// they read; where one runs, or the user set the variable, nothing changes. Where PipeWire
// runs, SDL talks to it directly rather than through libpulse, which would make a cookie file.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wg {

struct EnvironmentSetting {
  std::string name;
  std::string value;
  bool operator==(const EnvironmentSetting&) const = default;
};

// What to set, given a way to read the environment as it is (getenv's answers).
std::vector<EnvironmentSetting> quiet_probe_settings(
    const std::function<const char*(const char*)>& get);

}  // namespace wg
