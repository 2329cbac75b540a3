#include "platform/sdl/quiet_probes.hpp"

#include <filesystem>
#include <system_error>

namespace wg {

namespace {

namespace fs = std::filesystem;

bool socket_at(const fs::path& p) {
  std::error_code ec;
  return fs::is_socket(p, ec);
}

// The session bus's own socket, where the desktop's login made one; without it (and without
// DBUS_SESSION_BUS_ADDRESS) libdbus would launch a bus.
bool session_bus_running(const std::function<const char*(const char*)>& get) {
  const char* runtime = get("XDG_RUNTIME_DIR");
  return runtime && *runtime && socket_at(fs::path(runtime) / "bus");
}

// Where libpulse looks for the user's sound server when PULSE_SERVER is not set, in its own
// order: the runtime folder it is told, the desktop's runtime folder, else the folder it links
// from its configuration folder to /tmp; then the system-wide server.
std::vector<fs::path> pulse_sockets(const std::function<const char*(const char*)>& get) {
  std::vector<fs::path> places;
  const auto set = [&get](const char* name) -> const char* {
    const char* v = get(name);
    return v && *v ? v : nullptr;
  };
  if (const char* runtime = set("PULSE_RUNTIME_PATH")) {
    places.push_back(fs::path(runtime) / "native");
  } else if (const char* desktop = set("XDG_RUNTIME_DIR")) {
    places.push_back(fs::path(desktop) / "pulse" / "native");
  } else {
    fs::path config;
    if (const char* c = set("XDG_CONFIG_HOME"))
      config = fs::path(c) / "pulse";
    else if (const char* home = set("HOME"))
      config = fs::path(home) / ".config" / "pulse";
    std::error_code ec;
    if (!config.empty())
      for (const auto& entry : fs::directory_iterator(config, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 8 && name.compare(name.size() - 8, 8, "-runtime") == 0)
          places.push_back(entry.path() / "native");
      }
  }
  places.emplace_back("/run/pulse/native");
  return places;
}

// PipeWire's own socket, where PipeWire runs.
bool pipewire_running(const std::function<const char*(const char*)>& get) {
  const char* dir = get("PIPEWIRE_RUNTIME_DIR");
  if (!dir || !*dir) dir = get("XDG_RUNTIME_DIR");
  const char* remote = get("PIPEWIRE_REMOTE");
  const fs::path name = remote && *remote ? remote : "pipewire-0";
  if (name.is_absolute()) return socket_at(name);
  return dir && *dir && socket_at(fs::path(dir) / name);
}

}  // namespace

std::vector<EnvironmentSetting> quiet_probe_settings(
    const std::function<const char*(const char*)>& get) {
  std::vector<EnvironmentSetting> settings;
  // An address of no kind libdbus knows: it gives up at once, and SDL goes on without the bus
  // (it only asks it to hold off the screen saver, which X does as well).
  if (!get("DBUS_SESSION_BUS_ADDRESS") && !session_bus_running(get))
    settings.push_back({"DBUS_SESSION_BUS_ADDRESS", "disabled:"});
  // A server named outright: libpulse connects there or fails, makes no runtime folder for a
  // server of its own and starts none.
  if (!get("PULSE_SERVER")) {
    const auto places = pulse_sockets(get);
    bool running = false;
    for (const auto& p : places) running = running || socket_at(p);
    if (!running) settings.push_back({"PULSE_SERVER", "unix:" + places.front().string()});
  }
  // Where PipeWire runs, SDL's PipeWire driver first: through its PulseAudio server, libpulse
  // would make a cookie file in a HOME that has none, which PipeWire needs no more than a
  // local PulseAudio does. The rest in SDL's own order.
  if (!get("SDL_AUDIODRIVER") && pipewire_running(get))
    settings.push_back({"SDL_AUDIODRIVER", "pipewire,pulseaudio,alsa,sndio,dsp,jack"});
  return settings;
}

}  // namespace wg
