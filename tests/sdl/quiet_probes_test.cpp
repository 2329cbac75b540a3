// Where no session bus or sound server runs, the app points libdbus and libpulse at nothing
// they would make; where one runs, or the user chose, it changes nothing.
#include "platform/sdl/quiet_probes.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace wg {
namespace {

namespace fs = std::filesystem;

class QuietProbes : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wg-probes-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override {
    for (int fd : sockets) close(fd);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A listening Unix socket at `at`, as a running service leaves.
  void serve(const fs::path& at) {
    fs::create_directories(at.parent_path());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockets.push_back(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(at.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, at.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 1), 0);
  }
  std::map<std::string, std::string> settings(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> out;
    for (const auto& s : quiet_probe_settings([&env](const char* name) -> const char* {
           const auto it = env.find(name);
           return it == env.end() ? nullptr : it->second.c_str();
         }))
      out[s.name] = s.value;
    return out;
  }

  fs::path dir;
  std::vector<int> sockets;
};

TEST_F(QuietProbes, NothingRunningNothingMade) {
  const std::string home = (dir / "home").string();
  EXPECT_EQ(settings({{"HOME", home}}),
            (std::map<std::string, std::string>{{"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                                                {"PULSE_SERVER", "unix:/run/pulse/native"}}));
  const std::string runtime = (dir / "run").string();
  EXPECT_EQ(
      settings({{"HOME", home}, {"XDG_RUNTIME_DIR", runtime}}),
      (std::map<std::string, std::string>{{"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                                          {"PULSE_SERVER", "unix:" + runtime + "/pulse/native"}}));
  EXPECT_EQ(settings({{"PULSE_RUNTIME_PATH", runtime}, {"XDG_RUNTIME_DIR", "/elsewhere"}})
                .at("PULSE_SERVER"),
            "unix:" + runtime + "/native");
}

TEST_F(QuietProbes, RunningServicesAreLeftAlone) {
  const fs::path runtime = dir / "run";
  serve(runtime / "bus");
  serve(runtime / "pulse" / "native");
  EXPECT_TRUE(settings({{"XDG_RUNTIME_DIR", runtime.string()}}).empty());
}

TEST_F(QuietProbes, AServerFoundThroughTheOldLinkInHomeIsLeftAlone) {
  const fs::path home = dir / "home";
  serve(home / ".config" / "pulse" / "0123abcd-runtime" / "native");
  EXPECT_EQ(settings({{"HOME", home.string()}}).count("PULSE_SERVER"), 0u);
  serve(dir / "config" / "pulse" / "0123abcd-runtime" / "native");
  EXPECT_EQ(settings({{"XDG_CONFIG_HOME", (dir / "config").string()}}).count("PULSE_SERVER"), 0u);
}

TEST_F(QuietProbes, WhatTheUserSetStays) {
  EXPECT_TRUE(
      settings({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/x"}, {"PULSE_SERVER", "tcp:h"}}).empty());
  const fs::path runtime = dir / "run";
  serve(runtime / "pipewire-0");
  EXPECT_EQ(settings({{"XDG_RUNTIME_DIR", runtime.string()}, {"SDL_AUDIODRIVER", "alsa"}})
                .count("SDL_AUDIODRIVER"),
            0u);
}

// Through PipeWire's PulseAudio server libpulse would make a cookie file in HOME; SDL's
// PipeWire driver comes first where PipeWire runs, and only there.
TEST_F(QuietProbes, WherePipeWireRunsItsDriverComesFirst) {
  const fs::path runtime = dir / "run";
  serve(runtime / "bus");
  serve(runtime / "pulse" / "native");
  EXPECT_TRUE(settings({{"XDG_RUNTIME_DIR", runtime.string()}}).empty());
  serve(runtime / "pipewire-0");
  EXPECT_EQ(settings({{"XDG_RUNTIME_DIR", runtime.string()}}),
            (std::map<std::string, std::string>{
                {"SDL_AUDIODRIVER", "pipewire,pulseaudio,alsa,sndio,dsp,jack"}}));
  serve(dir / "elsewhere" / "pw");
  EXPECT_EQ(
      settings({{"PIPEWIRE_REMOTE", (dir / "elsewhere" / "pw").string()}}).count("SDL_AUDIODRIVER"),
      1u);
  EXPECT_EQ(
      settings({{"PIPEWIRE_RUNTIME_DIR", (dir / "elsewhere").string()}, {"PIPEWIRE_REMOTE", "pw"}})
          .count("SDL_AUDIODRIVER"),
      1u);
}

}  // namespace
}  // namespace wg
