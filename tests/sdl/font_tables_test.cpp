// A font is checked whole from its table directory before it is opened.
#include "platform/sdl/font_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wg {
namespace {

struct Table {
  const char* tag;
  std::uint32_t offset, length;
};

// Appends the low `bytes` bytes of v, most significant first; bytes beyond four are zeros.
void put(std::string& s, std::uint64_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
}

std::string directory(std::uint32_t version, const std::vector<Table>& tables) {
  std::string s;
  put(s, version, 4);
  put(s, static_cast<std::uint32_t>(tables.size()), 2);
  put(s, 0, 6);  // search range, entry selector, range shift
  for (const Table& t : tables) {
    s += std::string(t.tag, 4);
    put(s, 0, 4);  // checksum
    put(s, t.offset, 4);
    put(s, t.length, 4);
  }
  return s;
}

TEST(FontTables, AFontIsWholeWhenEveryTableLiesWithinIt) {
  const std::vector<Table> tables{{"cmap", 44, 100}, {"glyf", 144, 856}};
  EXPECT_EQ(font_tables_fault(directory(0x00010000u, tables), 1000), std::nullopt);
  EXPECT_EQ(font_tables_fault(directory(0x4f54544fu, tables), 5000), std::nullopt);
  EXPECT_EQ(font_tables_fault(directory(0x74727565u, tables), 1000), std::nullopt);
}

TEST(FontTables, WhatIsWrongIsSaid) {
  const std::vector<Table> tables{{"cmap", 44, 100}, {"glyf", 144, 856}};
  const std::string whole = directory(0x00010000u, tables);
  struct Case {
    std::string head;
    std::uint64_t size;
    std::string fault;
  };
  const std::vector<Case> cases{
      {whole, 999, "cut short: its table glyf ends at byte 1000 of 999"},
      {whole, 100, "cut short: its table cmap ends at byte 144 of 100"},
      {whole.substr(0, 40), 40, "cut short in its table directory"},
      {whole.substr(0, 11), 11, "too short for a font"},
      {"<svg viewBox='0 0 1 1'/>", 24, "not a TrueType or OpenType font"},
      {directory(0x00010000u, {}), 12, "a font without tables"},
      {directory(0x00010000u, std::vector<Table>(65, {"name", 0, 0})), 2000,
       "65 tables, more than a font here may have (64)"},
      // Offset and length each near the most 32 bits hold: their sum is not cut to 32 bits.
      {directory(0x00010000u, {{"glyf", 0xfffffff0u, 0x20u}}), 0xffffffffu,
       "cut short: its table glyf ends at byte 4294967312 of 4294967295"},
  };
  for (const Case& c : cases) EXPECT_EQ(font_tables_fault(c.head, c.size), c.fault) << c.fault;
}

}  // namespace
}  // namespace wg
