// The letter that takes an empty slot's place once a piece fills it: says its letter the
// moment it is created and does nothing else.
#pragma once

#include <string>

#include "runtime/component.hpp"

namespace wg {

class filled_letter : public Component {
 public:
  filled_letter(const Kind& kind, std::string sound) : Component(kind), sound_(std::move(sound)) {}
  void on_create(Runtime& rt) override;

 private:
  std::string sound_;
};

}  // namespace wg
