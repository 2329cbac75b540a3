// An empty slot of a quiz word, one slot kind per track, letter and copy number. It is passive:
// the pieces test it and destroy it, and as it goes it leaves its letter's filled letter at
// its own position, at natural size and depth 0.
#pragma once

#include "runtime/component.hpp"

namespace wg {

class quiz_slot : public Component {
 public:
  quiz_slot(const Kind& kind, const Kind& filled) : Component(kind), filled_(&filled) {}
  void on_destroy(Runtime& rt) override;

 private:
  const Kind* filled_;
};

}  // namespace wg
