// Screens as the runtime sees them: a name and the components placed on it, held in the
// screen order with a lookup by exact name.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/name_index.hpp"

namespace wg {

class Kind;

struct ScreenId {
  int index = -1;
  friend bool operator==(ScreenId, ScreenId) = default;
};

struct Placement {
  const Kind* kind = nullptr;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  double depth = 0;
};

struct Screen {
  std::string name;
  std::vector<Placement> placements;
};

class ScreenList {
 public:
  // Appends a screen at the end of the screen order; false if the name is taken.
  bool add(Screen screen);
  // Room for `n` screens in all, so that adding them does not grow the list by doubling.
  void reserve(std::size_t n) {
    screens_.reserve(n);
    by_name_.reserve(n);
  }

  // Makes the placements of the screen at `index` of the screen order.
  using PlacementsOf = std::function<std::vector<Placement>(std::size_t index)>;
  // Frees every screen's placements: at() and all() make a screen's again with `make` when it
  // is first asked for, and keep them. Safe while other threads call at() and all().
  void make_placements_when_asked(PlacementsOf make);
  // Frees the placements made so far, which at() and all() make again when next asked for:
  // those a look at every screen made. Only on a list made with make_placements_when_asked,
  // and only while no other thread looks at it.
  void forget_placements();
  // How many screens hold their placements now: all of them on a list that makes none when
  // asked.
  std::size_t screens_holding_placements() const;

  std::size_t size() const { return screens_.size(); }
  const Screen& at(ScreenId id) const {
    const auto i = static_cast<std::size_t>(id.index);
    if (asked_) made(i);
    return screens_[i];
  }
  std::optional<ScreenId> find(std::string_view name) const;
  bool valid(ScreenId id) const { return id.index >= 0 && id.index < static_cast<int>(size()); }
  const std::vector<Screen>& all() const;

 private:
  struct WhenAsked {
    PlacementsOf make;
    std::vector<bool> made;
    std::mutex lock;
  };
  void made(std::size_t index) const;

  // Mutable: a screen's placements are made on the first const look at it (WhenAsked).
  mutable std::vector<Screen> screens_;
  NameIndex by_name_;
  // Screen `i`'s name, for by_name_.
  std::string_view name_of(std::uint32_t i) const { return screens_[i].name; }
  std::unique_ptr<WhenAsked> asked_;  // none: every screen holds its placements
};

}  // namespace wg
