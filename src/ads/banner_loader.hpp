// Asks for a banner when created: banner kind 0, second argument 1.
#pragma once

#include "runtime/component.hpp"

namespace wg {

class banner_loader : public Component {
 public:
  static constexpr int banner_type = 0;
  static constexpr int second = 1;

  using Component::Component;
  void on_create(Runtime& rt) override;
};

}  // namespace wg
