// The look at every picture and sound file runs on a thread of its own from the first present
// on, while the first screen is shown: the app's first frame waits only for the files that
// screen shows, and shares neither the cores nor the disk with the rest. Until the
// look has passed, nothing it guards is used: the loop's first step waits for it (before any
// timer, press or screen change of that step takes effect), and so does a sound asked for
// sooner. When a file fails, that first step ends the app, and no sound plays.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/loop_observer.hpp"
#include "runtime/platform.hpp"

namespace wg {

class DeferredChecks {
 public:
  // Begins the look and gives its answer: the first fault's message, or "" when every file
  // passed.
  using Start = std::function<std::future<std::string>()>;

  DeferredChecks() = default;
  explicit DeferredChecks(Start start) : start_(std::move(start)) {}
  // The look to begin, given before begin() or passed() is first asked.
  void prepare(Start start) { start_ = std::move(start); }

  // Begins the look, once. The loop asks at its first present, so that the look's reads do not
  // compete with the first frame's (with the page cache cold, they would double its time).
  void begin();
  // Begins the look if it has not begun and waits for it the first time; whether every file
  // passed.
  bool passed();
  // The message of the file that failed; empty before passed() is asked, or when none did.
  const std::string& fault() const { return fault_ ? *fault_ : none_; }

 private:
  Start start_;
  std::future<std::string> checks_;
  bool begun_ = false;
  std::optional<std::string> fault_;
  std::string none_;
};

// Plays through `inner` once the checks have passed; nothing when they failed.
class CheckedSound : public SoundPlayer {
 public:
  CheckedSound(DeferredChecks& checks, SoundPlayer& inner) : checks_(checks), inner_(inner) {}
  void play(std::string_view name, int priority) override;
  void stop_all() override { inner_.stop_all(); }

 private:
  DeferredChecks& checks_;
  SoundPlayer& inner_;
};

// Begins the checks at the first present; holds each step until they have passed, and ends
// the app in the step when they failed; otherwise tells `inner` (may be null).
class CheckedLoop : public LoopObserver {
 public:
  CheckedLoop(DeferredChecks& checks, LoopObserver* inner) : checks_(checks), inner_(inner) {}
  void tell(LoopObserver* inner) { inner_ = inner; }
  void on_step(Runtime& rt) override;
  void on_present(const Presented& p) override;
  // Busy until its first step has waited for the checks; then as `inner` says.
  long frames_idle() const override;

 private:
  DeferredChecks& checks_;
  LoopObserver* inner_;
  bool stepped_ = false;
};

}  // namespace wg
