// A cache bounded by the bytes its entries hold: the least recently used entries go first,
// except those the caller says must stay (a sound that is playing).
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace wg {

template <typename Key, typename Value>
class ByteLru {
 public:
  using Keep = std::function<bool(const Value&)>;

  explicit ByteLru(std::size_t max_bytes) : max_bytes_(max_bytes) {}
  ByteLru(const ByteLru&) = delete;
  ByteLru& operator=(const ByteLru&) = delete;

  // The entry for `key`, now the most recently used; null when absent.
  Value* find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->value;
  }

  bool contains(const Key& key) const { return index_.count(key) != 0; }

  // Adds or replaces the entry for `key` as the most recently used, then evicts the least
  // recently used others, skipping those `keep` holds on to, until the bytes fit the bound.
  // The new entry itself is never evicted, even when it alone exceeds the bound.
  Value& put(const Key& key, Value value, std::size_t bytes, const Keep& keep = {}) {
    erase(key);
    entries_.push_front(Entry{key, std::move(value), bytes});
    index_.emplace(key, entries_.begin());
    bytes_ += bytes;
    trim(keep);
    return entries_.front().value;
  }

  // A new bound; entries beyond it go at once, least recently used first.
  void set_max_bytes(std::size_t max_bytes, const Keep& keep = {}) {
    max_bytes_ = max_bytes;
    trim(keep);
  }

  void erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    bytes_ -= it->second->bytes;
    entries_.erase(it->second);
    index_.erase(it);
  }

  // Removes every entry `drop` says to, whatever the bound.
  template <typename Drop>
  void erase_if(Drop drop) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (!drop(it->value)) {
        ++it;
        continue;
      }
      bytes_ -= it->bytes;
      index_.erase(it->key);
      it = entries_.erase(it);
    }
  }

  void clear() {
    index_.clear();
    entries_.clear();
    bytes_ = 0;
  }

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t max_bytes() const { return max_bytes_; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t bytes;
  };

  void trim(const Keep& keep) {
    if (entries_.empty()) return;
    auto it = std::prev(entries_.end());
    while (bytes_ > max_bytes_ && it != entries_.begin()) {
      auto victim = it--;
      if (keep && keep(victim->value)) continue;
      bytes_ -= victim->bytes;
      index_.erase(victim->key);
      entries_.erase(victim);
    }
  }

  std::size_t max_bytes_;
  std::size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace wg
