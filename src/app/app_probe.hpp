// What a measuring harness may add to the app: pick the first screen, watch the loop and the
// sound, and report when the app ends. The shipped app runs without one; bench/probe is the
// one user.
#pragma once

#include <optional>
#include <string>

#include "platform/sdl/letterbox.hpp"
#include "runtime/platform.hpp"
#include "runtime/screen.hpp"

namespace wg {

class FrontEnd;
class LoopObserver;
class MixerSoundPlayer;

class AppProbe {
 public:
  virtual ~AppProbe() = default;
  // The name of the screen to open first instead of the intro.
  virtual std::optional<std::string> start() const { return std::nullopt; }
  // The window's first size in place of the one fitted to the display.
  virtual std::optional<WindowSize> window_size() const { return std::nullopt; }
  // Called once the data is loaded and the sound device is open. Returns the player the
  // components play through (the real one, or one that wraps it).
  virtual SoundPlayer& attach(const ScreenList& screens, MixerSoundPlayer& sound) = 0;
  virtual LoopObserver* observer() = 0;
  // When the loop has ended.
  virtual void report(const FrontEnd& front) = 0;
};

}  // namespace wg
