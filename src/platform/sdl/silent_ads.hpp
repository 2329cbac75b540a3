// An advertising service that does nothing: no adverts are ever loaded, shown or notified.
// It stands in where no advertising service is available.
#pragma once

#include "runtime/platform.hpp"

namespace wg {

class SilentAdService : public AdService {
 public:
  std::string_view name() const override { return "ads"; }
  void init() override {}
  void banner_setup(const std::optional<std::string>&) override {}
  void interstitial_setup(const std::optional<std::string>&) override {}
  void set_child_directed(bool) override {}
  void interstitial_load() override {}
  void banner_create(int, int) override {}
  void banner_hide() override {}
  bool interstitial_loaded() override { return false; }
  void interstitial_show() override {}
};

}  // namespace wg
