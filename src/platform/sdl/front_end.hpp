// The app's window and loop. The logic runs in fixed steps of exactly 1/60 s on the
// performance counter, apart from drawing; the screen is drawn only when something on it
// changed. Between steps the desktop loop sleeps in the event queue; while the runtime, the
// advertising service, the overlay and the observer say the coming steps do nothing, and the
// sound device rests, it sleeps through them (up to a second) and runs them back to back on
// waking, so that the runtime sees the same frames and a screen at rest costs almost nothing.
// Pointer events wait in order for the next step due after they came. In the background or
// minimised, logic and sound pause, and they resume without catching up.
//
// The work of one display frame is one call, frame(), so that a loop other than run()'s (a
// browser's frame callback, a phone's activity) can drive the app.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/fixed_step.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/pointer_queue.hpp"
#include "platform/sdl/scene_snapshot.hpp"
#include "platform/sdl/screen_painter.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "runtime/runtime.hpp"

namespace wg {

class LoopObserver;
class MixerSoundPlayer;
class Overlay;
class RastersAhead;
class TickCounter;

struct FrontEndOptions {
  std::string title = "Word Garden";
  double width = 1600;  // the design space
  double height = 1000;
  const SdlFiles* files = nullptr;    // the pictures and the font; must be given
  Log* log = nullptr;                 // what cannot be drawn; must be given
  bool fullscreen = false;            // on a desktop; on Android the window is always full screen
  MixerSoundPlayer* sound = nullptr;  // paused and resumed with the app; may be null
  Overlay* overlay = nullptr;         // drawn above the screen, offered the pointer first
  LoopObserver* observer = nullptr;   // a measuring harness; null in normal use
  // The window's first size in pixels on a desktop; none: fitted to the display.
  std::optional<WindowSize> window;
  const TickCounter* counter = nullptr;  // the loop's clock; null: SDL's performance counter
  // How run()'s loop waits until an event comes or `ms` milliseconds pass (-1: no limit),
  // leaving the event in the queue; empty: SDL_WaitEventTimeout. A test moves its counter.
  std::function<void(int ms)> wait_for_event;
  // The kinds whose component the Back key (Android's back button, SDLK_AC_BACK) presses and
  // releases, the first live one in component order: the screen's own quit or close button.
  // Empty: Back does nothing.
  std::vector<std::string> back_kinds;
  // The first screen's rasters, made on another thread: their textures are made as the window
  // opens, and the first prewarm takes them; may be null.
  RastersAhead* ahead = nullptr;
};

// The size in pixels the window opens at, with SDL's video initialised: the one asked for, or
// fitted to the display; none where the system decides (full screen on Android).
std::optional<WindowSize> first_window_size(const FrontEndOptions& options);

struct FrontEndStats {
  long steps = 0;
  long draws = 0;
  long waits = 0;        // sleeps in the event queue (run()'s loop)
  long slept_steps = 0;  // steps run back to back after a sleep through them
};

class FrontEnd : public RuntimeListener {
 public:
  // Opens the window and its renderer; throws std::runtime_error when it cannot. SDL's
  // video must be initialised.
  explicit FrontEnd(FrontEndOptions options);
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Starts the runtime (built with this front end as its listener) and runs it until the
  // app ends or the window is closed, sleeping between frames. Returns the exit status.
  int run(Runtime& rt, std::optional<ScreenId> first = std::nullopt);

  // For a loop of its own: start() once, then frame() once per display frame until it
  // returns false. A frame takes the pending events, runs the logic steps that are due
  // (none while paused) and draws if anything visible changed. False: the app has ended or
  // the window was closed.
  void start(Runtime& rt, std::optional<ScreenId> first = std::nullopt);
  bool frame();
  // Whether the logic is paused (minimised, hidden, in the background): a loop may then wait
  // for the next event instead of calling frame() at the display's rate.
  bool paused() const { return background_ || minimised_; }

  const FrontEndStats& stats() const { return stats_; }
  // Steps skipped because the backlog went past the cap (a stall).
  std::uint64_t dropped_steps() const { return clock_.dropped(); }
  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  const ScreenPainter& painter() const { return *painter_; }
  // The letterbox as drawn: design units to the drawable's pixels; and the drawable's pixels
  // per window point across (a browser's CSS pixel, a desktop's logical pixel).
  const DesignToPixels& design_to_pixels() const { return box_.map; }
  double pixels_per_point() const { return mapping_.pixels_per_point_x; }

  void on_open(const Screen&) override { opened_ = true; }

  // The most steps one sleep goes through: a wake a second at rest, and at most a second of
  // steps run before a tap that ends a long rest.
  static constexpr long longest_sleep = 60;

 private:
  void handle(const SDL_Event& e);
  // `input`: the pointer events and a Back that wait are delivered in this step.
  void step(Runtime& rt, bool input);
  // How many coming steps certainly do nothing, counted from the last one run; 0 when the next
  // may do something or input waits for it.
  long steps_idle() const;
  void draw_if_changed(const Runtime& rt);
  std::vector<SDL_Rect> within_window(const std::vector<SDL_Rect>& rects) const;
  void relayout();
  void set_paused(bool background, bool minimised);
  // Presses and releases the screen's back button, if it has one.
  void press_back(Runtime& rt);
  // Waits in the event queue, leaving the event there, until one comes in or the next step
  // is due; or, through steps known to do nothing, the last of them.
  void wait();
  std::uint64_t now() const;
  std::uint64_t ticks_per_second() const;

  FrontEndOptions options_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::optional<ScreenPainter> painter_;
  FixedStep clock_;
  Letterbox box_;
  PointerMapping mapping_;
  PointerQueue pointer_;
  SceneSnapshot snapshot_;
  FrontEndStats stats_;
  Runtime* rt_ = nullptr;  // from start()
  bool running_ = false;
  bool dirty_ = true;  // the drawable must be drawn again whatever the scene
  bool opened_ = false;
  bool opened_since_present_ = false;
  bool back_ = false;  // a Back waits for the next step
  bool background_ = false;
  bool minimised_ = false;
  long idle_ahead_ = 0;  // steps_idle() after the latest frame
  int slept_ = 0;        // steps the latest wait meant to sleep through; 0: an ordinary wait
};

}  // namespace wg
