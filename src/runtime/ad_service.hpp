// The advertising contract between the components and a mobile advertising service client.
// The notification "type" values are in ad_notifications.hpp.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/frames_idle.hpp"

namespace wg {

// Every call returns at once; outcomes come back later as notification maps, which the front
// end takes once per logic frame and delivers to the components between handlers.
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

  // --- driven by the front end, once per logic frame ---

  // A logic frame begins, before its timers; for a service that counts time in frames.
  virtual void step() {}
  // The notification maps due so far, in order, leaving none. Taken after the frame's pointer
  // events and delivered to the open screen's components in that frame. A service whose
  // outcomes reach the runtime some other way (the scenario runner's script) returns none.
  virtual std::vector<nlohmann::json> take_notifications();
  // How many coming logic frames, with no call made, step() and take_notifications() certainly
  // deliver nothing and change nothing a front end draws; 0 (the default) when not known.
  virtual long frames_idle() const { return 0; }
};

}  // namespace wg
