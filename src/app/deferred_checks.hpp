// The look at every picture and sound file finishes on a thread of its own while the first
// screen is shown: the app's first frame waits only for the files that screen shows. Until the
// look has passed, nothing it guards is used: the loop's first step waits for it (before any
// timer, press or screen change of that step takes effect), and so does a sound asked for
// sooner. When a file fails, that first step ends the app, and no sound plays.
#pragma once

#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/loop_observer.hpp"
#include "runtime/platform.hpp"

namespace wg {

class DeferredChecks {
 public:
  // `checks` gives the first fault's message, or "" when every file passed.
  explicit DeferredChecks(std::future<std::string> checks) : checks_(std::move(checks)) {}
  // The checks are given later, by begin(), before passed() is first asked.
  DeferredChecks() = default;
  void begin(std::future<std::string> checks) { checks_ = std::move(checks); }

  // Waits for the checks the first time; whether every file passed.
  bool passed();
  // The message of the file that failed; empty before passed() is asked, or when none did.
  const std::string& fault() const { return fault_ ? *fault_ : none_; }

 private:
  std::future<std::string> checks_;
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

// Holds each step until the checks have passed, and ends the app in the step when they
// failed; otherwise tells `inner` (may be null).
class CheckedLoop : public LoopObserver {
 public:
  CheckedLoop(DeferredChecks& checks, LoopObserver* inner) : checks_(checks), inner_(inner) {}
  void tell(LoopObserver* inner) { inner_ = inner; }
  void on_step(Runtime& rt) override;
  void on_present(const Presented& p) override {
    if (inner_) inner_->on_present(p);
  }

 private:
  DeferredChecks& checks_;
  LoopObserver* inner_;
};

}  // namespace wg
