// Hides the banner when created.
#pragma once

#include "runtime/component.hpp"

namespace wg {

class banner_hider : public Component {
 public:
  using Component::Component;
  void on_create(Runtime& rt) override;
};

}  // namespace wg
