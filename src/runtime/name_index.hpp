// Rows found by name through their indices in the order of their names: 4 bytes a row, where a
// hash map's node holding a copy of each name takes 64. The rows stay with their owner, which
// passes `name_of(row)` (the row's name) to each call, so the index holds nothing that a move
// of the owner could leave behind.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace wg {

class NameIndex {
 public:
  void reserve(std::size_t rows) { rows_.reserve(rows); }

  // Indexes `row`; false, leaving the index as it was, when another row has its name already.
  template <class NameOf>
  bool add(std::uint32_t row, NameOf name_of) {
    const std::string_view name = name_of(row);
    const auto at = first_not_before(name, name_of);
    if (at != rows_.end() && name_of(*at) == name) return false;
    rows_.insert(at, row);
    return true;
  }

  template <class NameOf>
  std::optional<std::uint32_t> find(std::string_view name, NameOf name_of) const {
    const auto at = first_not_before(name, name_of);
    if (at == rows_.end() || name_of(*at) != name) return std::nullopt;
    return *at;
  }

 private:
  template <class NameOf>
  std::vector<std::uint32_t>::const_iterator first_not_before(std::string_view name,
                                                              NameOf name_of) const {
    return std::lower_bound(
        rows_.begin(), rows_.end(), name,
        [&](std::uint32_t row, std::string_view n) { return name_of(row) < n; });
  }

  std::vector<std::uint32_t> rows_;
};

}  // namespace wg
