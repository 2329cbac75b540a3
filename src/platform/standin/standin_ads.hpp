// The desktop advertising service. It behaves like a real service in its test mode, so that
// the whole advert flow can be seen and tested without one.
//
// With timing on (the app), it answers init, loads and shows by notification maps some frames
// later, and keeps what the front end draws: a test banner strip while a banner is up, a
// full-screen test interstitial while one is shown. It can be told to fail banners, loads and
// shows. Notifications wait in a queue until the front end takes them in a frame's event
// phase and hands them to the runtime, so none arrives inside a handler. It holds no
// interstitial back: the app's InterstitialPacing does that around any service.
//
// With timing off (the scenario runner), it only records every call and delivers nothing by
// itself; whether an interstitial is loaded is then the scripted answer of set_loaded().
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/platform.hpp"

namespace wg {

// Frames from a call until its answer is delivered; each at least 1.
struct StandinAdTiming {
  long init = 3;     // init -> initialised
  long banner = 20;  // banner create -> banner_loaded (or banner_load_failed)
  long load = 30;    // interstitial load -> interstitial_loaded (or interstitial_load_failed)
  long show = 1;     // interstitial show -> interstitial_shown (or interstitial_show_failed)
  long dismiss = 1;  // the close button -> interstitial_dismissed
};

// What the service is told to fail, as a real service fails when it has no advert to give.
struct StandinAdFailures {
  bool banners = false;
  bool loads = false;
  bool shows = false;

  // Words separated by commas or blanks: "banner", "load", "show", "all", or none.
  // Throws std::invalid_argument naming the word that is none of these.
  static StandinAdFailures parse(std::string_view text);
  bool operator==(const StandinAdFailures&) const = default;
};

class StandinAds : public AdService {
 public:
  using Timing = StandinAdTiming;
  using Failures = StandinAdFailures;

  // The environment variable the app reads Failures::parse from.
  static constexpr const char* fail_variable = "WORDGARDEN_ADS_FAIL";

  // One call in the words of the trace: "init", "banner-setup ID" ("-" for no ID), ...
  using Recorder = std::function<void(const std::string& call)>;

  // With no timing, only records and answers set_loaded(); with timing, works as described.
  explicit StandinAds(std::optional<Timing> timing, Failures failures = {}, Recorder record = {});

  std::string_view name() const override { return "ads"; }
  void init() override;
  void banner_setup(const std::optional<std::string>& id) override;
  void interstitial_setup(const std::optional<std::string>& id) override;
  void set_child_directed(bool yes) override;
  void interstitial_load() override;
  // A second argument of 1 puts the banner at the bottom of the screen, anything else at the
  // top; every banner kind is the one standard strip.
  void banner_create(int banner_type, int second) override;
  void banner_hide() override;
  bool interstitial_loaded() override;
  void interstitial_show() override;

  // --- driving it (front ends) ---

  // One logic frame passes: answers that are due now wait for take_notifications().
  void step() override;
  // The notification maps due so far, in the order they fell due, leaving none.
  std::vector<nlohmann::json> take_notifications() override;
  // Up to the frame before the first queued answer falls due; for ever with none queued.
  long frames_idle() const override;
  // The child pressed the close button of the shown interstitial.
  void close_interstitial();
  // The runner's scripted answer to interstitial_loaded(), used when timing is off.
  void set_loaded(bool loaded) { scripted_loaded_ = loaded; }
  void set_failures(Failures f) { failures_ = f; }

  // --- what the front end draws ---

  bool timed() const { return timing_.has_value(); }
  bool banner_visible() const { return banner_visible_; }
  bool banner_at_bottom() const { return banner_at_bottom_; }
  bool interstitial_showing() const { return showing_; }
  bool child_directed() const { return child_directed_; }
  // Counts every change of what is drawn.
  std::uint64_t version() const { return version_; }

 private:
  // What changes in the service when an answer falls due.
  enum class Effect { none, banner_loaded, banner_failed, interstitial_ready, interstitial_failed };
  struct Pending {
    long due;
    nlohmann::json map;
    Effect effect;
  };
  enum class Slot { empty, loading, ready };

  void record(const std::string& call) const;
  void answer(long delay, std::string_view type, Effect effect = Effect::none,
              std::string_view reason = {});
  void set_banner_visible(bool v);
  void apply(Effect e);

  std::optional<Timing> timing_;
  Failures failures_;
  Recorder record_;
  bool scripted_loaded_ = false;

  long now_ = 0;
  std::vector<Pending> queue_;  // in the order queued
  bool child_directed_ = false;
  bool banner_wanted_ = false;
  bool banner_loading_ = false;
  bool banner_visible_ = false;
  bool banner_at_bottom_ = true;
  Slot slot_ = Slot::empty;
  bool showing_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace wg
