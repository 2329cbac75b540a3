#include "runtime/screen.hpp"

#include <algorithm>

namespace wg {

std::vector<int>::const_iterator ScreenList::first_not_before(std::string_view name) const {
  return std::lower_bound(by_name_.begin(), by_name_.end(), name,
                          [this](int i, std::string_view n) {
                            return std::string_view(screens_[static_cast<std::size_t>(i)].name) < n;
                          });
}

bool ScreenList::add(Screen screen) {
  const auto at = first_not_before(screen.name);
  if (at != by_name_.end() && screens_[static_cast<std::size_t>(*at)].name == screen.name)
    return false;
  by_name_.insert(at, static_cast<int>(screens_.size()));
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
  const auto at = first_not_before(name);
  if (at == by_name_.end() || screens_[static_cast<std::size_t>(*at)].name != name)
    return std::nullopt;
  return ScreenId{*at};
}

}  // namespace wg
