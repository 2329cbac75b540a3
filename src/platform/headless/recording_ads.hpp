// The runner's advertising service: records every call and delivers nothing by itself;
// notifications come only from the script. `set_loaded` is the script's `ad-loaded`.
#pragma once

#include "platform/headless/trace.hpp"
#include "runtime/platform.hpp"

namespace wg {

class RecordingAds : public AdService {
 public:
  explicit RecordingAds(Trace& t) : trace_(t) {}
  void set_loaded(bool loaded) { loaded_ = loaded; }

  std::string_view name() const override { return "ads"; }
  void init() override { trace_.line("ad init"); }
  void banner_setup(const std::optional<std::string>& id) override {
    trace_.line("ad banner-setup " + id.value_or("-"));
  }
  void interstitial_setup(const std::optional<std::string>& id) override {
    trace_.line("ad interstitial-setup " + id.value_or("-"));
  }
  void set_child_directed(bool yes) override {
    trace_.line(std::string("ad child-directed ") + (yes ? "true" : "false"));
  }
  void interstitial_load() override { trace_.line("ad interstitial-load"); }
  void banner_create(int type, int second) override {
    trace_.line("ad banner-create " + std::to_string(type) + ' ' + std::to_string(second));
  }
  void banner_hide() override { trace_.line("ad banner-hide"); }
  bool interstitial_loaded() override {
    trace_.line("ad interstitial-loaded?");
    return loaded_;
  }
  void interstitial_show() override { trace_.line("ad interstitial-show"); }

 private:
  Trace& trace_;
  bool loaded_ = false;
};

}  // namespace wg
