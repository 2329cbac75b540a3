// The byte-bounded cache: least recently used out first, what must stay stays, and the bound
// holds over a long run of different entries.
#include "platform/sdl/byte_lru.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wg {
namespace {

TEST(ByteLru, EvictsTheLeastRecentlyUsedFirst) {
  ByteLru<std::string, int> cache(300);
  cache.put("a", 1, 100);
  cache.put("b", 2, 100);
  cache.put("c", 3, 100);
  ASSERT_NE(cache.find("a"), nullptr);  // a is now the most recently used
  cache.put("d", 4, 100);
  EXPECT_TRUE(cache.contains("a"));
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("c"));
  EXPECT_TRUE(cache.contains("d"));
  EXPECT_EQ(cache.bytes(), 300u);
  EXPECT_EQ(*cache.find("d"), 4);
}

TEST(ByteLru, ReplacingAnEntryCountsItsBytesOnce) {
  ByteLru<std::string, int> cache(1000);
  cache.put("a", 1, 400);
  cache.put("a", 2, 100);
  EXPECT_EQ(cache.bytes(), 100u);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(*cache.find("a"), 2);
}

TEST(ByteLru, KeepsWhatTheCallerHoldsOnToAndEvictsAroundIt) {
  ByteLru<std::string, int> cache(200);
  const std::set<int> playing = {1};
  auto keep = [&](const int& v) { return playing.count(v) > 0; };
  cache.put("a", 1, 100, keep);
  cache.put("b", 2, 100, keep);
  cache.put("c", 3, 100, keep);  // a is oldest but kept: b goes
  EXPECT_TRUE(cache.contains("a"));
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("c"));
}

TEST(ByteLru, GoesOverTheBoundOnlyForWhatItMayNotEvict) {
  ByteLru<std::string, int> cache(100);
  cache.put("small", 1, 50);
  cache.put("huge", 2, 500);  // larger than the bound alone: kept, everything else goes
  EXPECT_TRUE(cache.contains("huge"));
  EXPECT_FALSE(cache.contains("small"));
  EXPECT_EQ(cache.bytes(), 500u);
  auto keep_all = [](const int&) { return true; };
  cache.put("next", 3, 50, keep_all);  // nothing may go
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.bytes(), 550u);
  cache.put("last", 4, 10);  // now the oldest may go, and that is enough
  EXPECT_FALSE(cache.contains("huge"));
  EXPECT_TRUE(cache.contains("next"));
  EXPECT_EQ(cache.bytes(), 60u);
}

TEST(ByteLru, StaysWithinItsBoundOverALongRun) {
  ByteLru<int, int> cache(10000);
  for (int i = 0; i < 5000; ++i) {
    cache.put(i, i, static_cast<std::size_t>(100 + (i * 37) % 900));
    ASSERT_LE(cache.bytes(), 10000u) << "after " << i;
  }
  EXPECT_TRUE(cache.contains(4999));
  EXPECT_FALSE(cache.contains(0));
  cache.clear();
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(ByteLru, ALowerBoundEvictsAtOnceOldestFirstAndKeepsTheNewest) {
  ByteLru<std::string, int> cache(1000);
  for (const char* k : {"a", "b", "c", "d"}) cache.put(k, 0, 200);
  cache.set_max_bytes(450);
  EXPECT_FALSE(cache.contains("a"));
  EXPECT_FALSE(cache.contains("b"));
  EXPECT_TRUE(cache.contains("c"));
  EXPECT_TRUE(cache.contains("d"));
  cache.set_max_bytes(10);
  EXPECT_EQ(cache.size(), 1u) << "the most recent entry stays, as a new one does";
  EXPECT_TRUE(cache.contains("d"));
  cache.set_max_bytes(1000);
  cache.put("e", 0, 600);
  EXPECT_EQ(cache.bytes(), 800u);
}

TEST(ByteLru, EraseForgetsAnEntryAndItsBytes) {
  ByteLru<std::string, int> cache(1000);
  cache.put("a", 1, 300);
  cache.put("b", 2, 200);
  cache.erase("a");
  cache.erase("missing");
  EXPECT_EQ(cache.find("a"), nullptr);
  EXPECT_EQ(cache.bytes(), 200u);
}

}  // namespace
}  // namespace wg
