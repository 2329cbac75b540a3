// The size a PNG declares in its header, read before the picture is decoded.
#include "content/png_size.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wg {
namespace {

std::string header(std::uint32_t w, std::uint32_t h, std::uint32_t ihdr_length = 13) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  for (std::uint32_t v : {ihdr_length}) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
  }
  s += "IHDR";
  for (std::uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
  }
  return s + std::string("\x08\x06\x00\x00\x00", 5);
}

TEST(PngSize, TheHeaderGivesWidthAndHeight) {
  const auto size = png_declared_size(header(20000, 300));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->w, 20000);
  EXPECT_EQ(size->h, 300);
  const auto widest = png_declared_size(header(0xffffffffu, 1));
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->w, 0xffffffffL);
}

TEST(PngSize, AnythingButAPngStartIsNoSize) {
  const std::string good = header(10, 10);
  std::string wrong_signature = good;
  wrong_signature[1] = 'Q';
  std::string no_ihdr = good;
  no_ihdr[12] = 'X';
  for (const std::string& head : {good.substr(0, 23), wrong_signature, no_ihdr, header(10, 10, 12),
                                  std::string("<svg viewBox='0 0 1 1'/>")})
    EXPECT_FALSE(png_declared_size(head)) << head.size();
}

}  // namespace
}  // namespace wg
