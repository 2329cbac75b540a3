// The index of a pack: one file holding the pictures and sounds one after the other, made at
// build time (tools/pack) from the loose files, whose structure it checked then. The index is
// text at the pack's start:
//
//   wordgarden-pack 1 COUNT INDEX_BYTES
//   OFFSET LENGTH PATH        (COUNT lines, paths sorted, each entry's bytes right after the
//   ...                        one before: OFFSET counts from the end of the index)
//
// and the entries' bytes follow it. The pack's size alone then proves every entry whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wg {

struct PackEntry {
  std::string path;          // below the assets root, as Files names it ("sounds/snd_cat.ogg")
  std::uint64_t offset = 0;  // from the pack's start
  std::uint64_t length = 0;
};

// The bytes read at a pack's start in one read: the whole index of today's assets (874
// entries, some 35 KB) and room to grow.
constexpr std::size_t pack_head_bytes = std::size_t{64} << 10;
// The most entries and index bytes a pack may have: bounds what a corrupt first line can ask
// to be read.
constexpr std::uint64_t max_pack_entries = 100000;
constexpr std::uint64_t max_pack_index_bytes = std::uint64_t{16} << 20;

class PackIndex {
 public:
  // The index's size in bytes from the first line of `head` (the pack's first bytes), or a
  // message naming the pack (`name`) when that line is not a pack's.
  struct Size {
    std::uint64_t bytes = 0;
    std::string fault;
  };
  static Size index_bytes(std::string_view head, std::string_view name);

  // The index from `index` (the pack's first index_bytes), checked against the pack's size:
  // every line well formed, the paths sorted and unique, each entry right after the one
  // before, and the pack ending where the last entry does. Nothing, with `fault` set to a
  // message naming the pack and the entry, when any of that fails.
  static std::optional<PackIndex> parse(std::string_view index, std::uint64_t pack_size,
                                        std::string_view name, std::string& fault);

  // The entry at `path`, or null.
  const PackEntry* find(std::string_view path) const;
  const std::vector<PackEntry>& entries() const { return entries_; }

  // The index text for entries of these paths and lengths, in this order (sorted by path),
  // their bytes to follow it in the same order.
  struct Item {
    std::string path;
    std::uint64_t length = 0;
  };
  static std::string write(const std::vector<Item>& items);

 private:
  std::vector<PackEntry> entries_;
};

}  // namespace wg
