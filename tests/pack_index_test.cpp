// The pack's index: written for any paths and lengths and read back the same, and every way a
// first line or an entry can be wrong, or the pack's size not the one its index describes,
// refused with a message naming the pack and the entry.
#include "content/pack_index.hpp"

#include <gtest/gtest.h>

namespace wg {
namespace {

std::optional<PackIndex> parse(const std::string& index, std::uint64_t size, std::string& fault) {
  return PackIndex::parse(index, size, "P", fault);
}

TEST(PackIndex, WhatIsWrittenReadsBackEntryForEntry) {
  // Lengths and counts around the sizes where the first line's own length gains a digit.
  for (std::size_t count : {0, 1, 2, 3, 9, 10, 11, 99, 100, 101}) {
    std::vector<PackIndex::Item> items;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      items.push_back({"sounds/" + std::string(1 + i % 7, 'a') + std::to_string(i), i * 37 % 11});
      total += items.back().length;
    }
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.path < b.path; });
    const std::string index = PackIndex::write(items);
    const auto bytes = PackIndex::index_bytes(index, "P");
    ASSERT_EQ(bytes.fault, "");
    EXPECT_EQ(bytes.bytes, index.size()) << count;
    std::string fault;
    const auto read = parse(index, index.size() + total, fault);
    ASSERT_TRUE(read) << count << ": " << fault;
    ASSERT_EQ(read->entries().size(), count);
    std::uint64_t at = index.size();
    for (std::size_t i = 0; i < count; ++i) {
      const PackEntry& e = read->entries()[i];
      EXPECT_EQ(e.path, items[i].path);
      EXPECT_EQ(e.offset, at);
      EXPECT_EQ(e.length, items[i].length);
      EXPECT_EQ(read->find(e.path), &e);
      at += e.length;
    }
    EXPECT_EQ(read->find("sounds/none"), nullptr);
  }
}

// The index text (its first line's byte count filled in where it says BYTES), the pack's size
// beyond the index, and the start of the message.
TEST(PackIndex, RefusesWhatIsNoIndexOfThisPackNamingThePackAndTheEntry) {
  const struct {
    std::string text;
    std::uint64_t data;
    std::string says;
  } cases[] = {
      {"", 0, "P: is not a pack of pictures and sounds"},
      {"wordgarden-pack 1 0 BYTES", 0, "P: is not a pack"},  // no newline
      {"wordgarden-pak 1 0 BYTES\n", 0, "P: is not a pack"},
      {"wordgarden-pack 2 0 BYTES\n", 0, "P: is a pack of version 2; this app reads version 1"},
      {"wordgarden-pack 01 0 BYTES\n", 0, "P: is not a pack"},
      {"wordgarden-pack 1 -1 BYTES\n", 0, "P: is not a pack"},
      {"wordgarden-pack 1 0 BYTES \n", 0, "P: is not a pack"},
      {"wordgarden-pack 1 0\n", 0, "P: is not a pack"},
      {"wordgarden-pack 1 999999999 BYTES\n", 0, "P: its first line claims 999999999 entries"},
      {"wordgarden-pack 1 1 BYTES\n", 0, "P: index line 2: the index ends before its 1 entries"},
      {"wordgarden-pack 1 1 BYTES\n0 3\n", 3, "P: index line 2: is not 'OFFSET LENGTH PATH'"},
      {"wordgarden-pack 1 1 BYTES\n0 x a/b\n", 3, "P: index line 2: is not"},
      {"wordgarden-pack 1 1 BYTES\n0 3 /a\n", 3, "P: index line 2: is not"},
      {"wordgarden-pack 1 1 BYTES\n0 3 a/../b\n", 3, "P: index line 2: is not"},
      {"wordgarden-pack 1 1 BYTES\n0 3 a//b\n", 3, "P: index line 2: is not"},
      {"wordgarden-pack 1 1 BYTES\n0 3 a b\n", 3, "P: index line 2: is not"},
      {"wordgarden-pack 1 1 BYTES\n1 3 a/b\n", 4,
       "P: entry 'a/b' (index line 2): starts at 1, not where the entry before ends (0)"},
      {"wordgarden-pack 1 2 BYTES\n0 3 a/c\n3 1 a/b\n", 4,
       "P: entry 'a/b' (index line 3): not after 'a/c' (the paths are sorted, each once)"},
      {"wordgarden-pack 1 2 BYTES\n0 3 a/b\n3 1 a/b\n", 4, "P: entry 'a/b' (index line 3): not"},
      {"wordgarden-pack 1 2 BYTES\n0 3 a/b\n3 2 a/c\n4 9 a/d\n", 5, "P: its index holds more"},
      {"wordgarden-pack 1 2 BYTES\n0 3 a/b\n3 2 a/c\n", 4,
       "P: is cut short: entry 'a/c' ends at byte "},
      {"wordgarden-pack 1 2 BYTES\n0 3 a/b\n3 2 a/c\n", 2, "P: is cut short: entry 'a/b'"},
      {"wordgarden-pack 1 1 BYTES\n0 18446744073709551615 a/b\n", 3, "P: is cut short: entry"},
      {"wordgarden-pack 1 2 BYTES\n0 3 a/b\n3 2 a/c\n", 6, "P: is "},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    if (const auto at = text.find("BYTES"); at != std::string::npos) {
      // The count of bytes that makes the line true, its own digits counted.
      std::size_t bytes = text.size();
      while (text.size() - 5 + std::to_string(bytes).size() != bytes)
        bytes = text.size() - 5 + std::to_string(bytes).size();
      text.replace(at, 5, std::to_string(bytes));
    }
    std::string fault;
    EXPECT_FALSE(parse(text, text.size() + c.data, fault)) << c.text;
    EXPECT_EQ(fault.rfind(c.says, 0), 0u) << c.text << ": " << fault;
  }
  // The index cut short: fewer bytes than its first line says.
  const std::string whole = PackIndex::write({{"a/b", 3}});
  std::string fault;
  EXPECT_FALSE(parse(whole.substr(0, whole.size() - 2), whole.size() - 2, fault));
  EXPECT_EQ(fault.rfind("P: is cut short within its index", 0), 0u) << fault;
  // A longer pack than its entries is not the pack its index describes.
  EXPECT_FALSE(parse(whole, whole.size() + 4, fault));
  EXPECT_EQ(fault, "P: is " + std::to_string(whole.size() + 4) + " bytes, 1 more than its " +
                       "entries end at (" + std::to_string(whole.size() + 3) +
                       "): not the pack its index describes");
}

}  // namespace
}  // namespace wg
