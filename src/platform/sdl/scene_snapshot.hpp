// What the open screen looks like in one frame: each live component's kind, place, scales and
// depth in component order. Comparing two tells whether the screen needs drawing again.
#pragma once

#include <vector>

namespace wg {

class Kind;
class Runtime;

class SceneSnapshot {
 public:
  // Takes the runtime's present state; true when it differs from the one taken before.
  bool update(const Runtime& rt);
  void forget() { items_.clear(), taken_ = false; }

 private:
  struct Item {
    const Kind* kind;
    double x, y, xscale, yscale, depth;
    friend bool operator==(const Item&, const Item&) = default;
  };
  std::vector<Item> items_;
  std::vector<Item> next_;
  bool taken_ = false;
};

}  // namespace wg
