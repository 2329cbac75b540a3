#include "quiz/quiz_piece.hpp"

#include "runtime/runtime.hpp"

namespace wg {

void quiz_piece::on_create(Runtime&) {
  depth = piece_depth;
  grab = false;
}

// The origin goes to the pointer itself: where on the piece the press fell is not kept.
Point quiz_piece::place(const Runtime& rt) const {
  return grab ? rt.pointer() : Point{xstart, ystart};
}

void quiz_piece::on_frame(Runtime& rt) {
  const Point at = place(rt);
  x = at.x;
  y = at.y;
}

long quiz_piece::frames_idle(const Runtime& rt) const {
  const Point at = place(rt);
  return at.x == x && at.y == y ? idle_for_ever : 0;
}

void quiz_piece::on_press(Runtime&) {
  grab = true;
}

// Runs in every piece at every release, grabbed or not. The position is where the latest
// frame handler put it, so a piece that hit nothing snaps back at the next one.
void quiz_piece::on_release_anywhere(Runtime& rt) {
  grab = false;
  const Point at{x, y};
  // Every copy of the letter under the point is filled; destroying the piece twice is harmless.
  for (const Kind* slot : targets_->own_slots) {
    if (rt.point_hit(*slot, at, this)) {
      rt.destroy(*this);
      rt.destroy_all(*slot);
    }
  }
  for (const Kind* slot : targets_->track_slots) {
    if (rt.exists(*slot)) return;
  }
  rt.create(*targets_->advance, at, 0);
}

}  // namespace wg
