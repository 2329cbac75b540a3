// The seams between the components and the machine they run on. Each has a real
// implementation (platform/sdl) and a recording one (platform/headless).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace wg {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays the named sound once; priority 1 wins over 0 when voices run short.
  virtual void play(std::string_view name, int priority) = 0;
  virtual void stop_all() = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  virtual void reseed_from_clock() = 0;
  // A whole number drawn uniformly from lo..hi, both ends included.
  virtual int uniform(int lo, int hi) = 0;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(std::string_view url) = 0;
};

// A mobile advertising service client. Every call returns at once; outcomes come back later
// as notification maps, delivered to the components by the runtime between handlers.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual std::string_view name() const = 0;
  virtual void init() = 0;
  virtual void banner_setup(const std::optional<std::string>& id) = 0;
  virtual void interstitial_setup(const std::optional<std::string>& id) = 0;
  virtual void set_child_directed(bool yes) = 0;
  virtual void interstitial_load() = 0;
  virtual void banner_create(int banner_type, int second) = 0;
  virtual void banner_hide() = 0;
  virtual bool interstitial_loaded() = 0;
  virtual void interstitial_show() = 0;
};

class Log {
 public:
  virtual ~Log() = default;
  virtual void line(std::string_view text) = 0;
};

// Everything a component may reach outside the open screen.
struct Platform {
  SoundPlayer& sound;
  Random& random;
  UrlOpener& urls;
  AdService& ads;
  Log& log;
  bool android = false;
};

}  // namespace wg
