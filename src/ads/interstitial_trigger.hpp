// Shows the loaded interstitial when created; when none is loaded, asks for one and shows
// nothing, so that the next trigger finds it ready.
#pragma once

#include "runtime/component.hpp"

namespace wg {

class interstitial_trigger : public Component {
 public:
  using Component::Component;
  void on_create(Runtime& rt) override;
};

}  // namespace wg
