// Created when a release leaves no slot of its track: 65 frames later it opens a quiz screen
// of the same track drawn uniformly from all of them, the open one included.
#pragma once

#include "content/quiz_names.hpp"
#include "runtime/component.hpp"

namespace wg {

class quiz_advance : public Component {
 public:
  static constexpr long wait_frames = 65;

  quiz_advance(const Kind& kind, Track track) : Component(kind), track_(track) {}
  void on_create(Runtime& rt) override;
  void on_timer(Runtime& rt) override;

 private:
  Track track_;
};

}  // namespace wg
