#include "runtime/screen.hpp"

namespace wg {

bool ScreenList::add(Screen screen) {
  const std::string_view name = screen.name;
  const auto row = static_cast<std::uint32_t>(screens_.size());
  if (!by_name_.add(row, [&](std::uint32_t i) { return i == row ? name : name_of(i); }))
    return false;
  screens_.push_back(std::move(screen));
  return true;
}

void ScreenList::make_placements_when_asked(PlacementsOf make) {
  auto asked = std::make_unique<WhenAsked>();
  asked->make = std::move(make);
  asked->made.assign(screens_.size(), false);
  for (Screen& s : screens_) std::vector<Placement>().swap(s.placements);
  asked_ = std::move(asked);
}

void ScreenList::forget_placements() {
  const std::lock_guard<std::mutex> hold(asked_->lock);
  for (std::size_t i = 0; i < screens_.size(); ++i) {
    if (!asked_->made[i]) continue;
    std::vector<Placement>().swap(screens_[i].placements);
    asked_->made[i] = false;
  }
}

std::size_t ScreenList::screens_holding_placements() const {
  if (!asked_) return screens_.size();
  const std::lock_guard<std::mutex> hold(asked_->lock);
  std::size_t n = 0;
  for (bool m : asked_->made) n += m ? 1 : 0;
  return n;
}

void ScreenList::made(std::size_t index) const {
  const std::lock_guard<std::mutex> hold(asked_->lock);
  if (asked_->made[index]) return;
  screens_[index].placements = asked_->make(index);
  asked_->made[index] = true;
}

const std::vector<Screen>& ScreenList::all() const {
  if (asked_)
    for (std::size_t i = 0; i < screens_.size(); ++i) made(i);
  return screens_;
}

std::optional<ScreenId> ScreenList::find(std::string_view name) const {
  const auto row = by_name_.find(name, [this](std::uint32_t i) { return name_of(i); });
  if (!row) return std::nullopt;
  return ScreenId{static_cast<int>(*row)};
}

}  // namespace wg
