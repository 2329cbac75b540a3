// The seams between the components and the machine they run on. Each has a real
// implementation (platform/sdl) and a recording one (platform/headless).
#pragma once

#include <string_view>

#include "runtime/ad_service.hpp"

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
