// A letter piece: pressed, it follows the pointer with its origin at the pointer; at every
// release anywhere it drops onto the slots of its own letter and track under its origin, and
// then checks whether any slot of its track is left, creating its track's advance if none is.
#pragma once

#include <vector>

#include "runtime/component.hpp"

namespace wg {

// The kinds a piece kind acts on, looked up once when the piece kind is made.
struct PieceTargets {
  std::vector<const Kind*> own_slots;    // its letter's slot kinds, copy 1 first
  std::vector<const Kind*> track_slots;  // every slot kind of its track
  const Kind* advance = nullptr;         // its track's quiz_advance
};

class quiz_piece : public Component {
 public:
  static constexpr double piece_depth = -2;

  quiz_piece(const Kind& kind, const PieceTargets& targets) : Component(kind), targets_(&targets) {}
  void on_create(Runtime& rt) override;
  void on_frame(Runtime& rt) override;
  // Still once it stands where its frame handler puts it.
  long frames_idle(const Runtime& rt) const override;
  void on_press(Runtime& rt) override;
  void on_release_anywhere(Runtime& rt) override;

  bool grab = false;

 private:
  // Where the frame handler puts it: at the pointer while grabbed, else at its start.
  Point place(const Runtime& rt) const;
  const PieceTargets* targets_;
};

}  // namespace wg
