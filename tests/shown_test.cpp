// Values from the data shown in messages: every byte that is no printable ASCII escaped, long
// values cut with their length, so a message is one line that a terminal shows as written.
#include "content/shown.hpp"

#include <gtest/gtest.h>

namespace wg {
namespace {

TEST(Shown, EscapesEveryByteThatIsNoPrintableAsciiAndCutsLongValues) {
  const struct {
    std::string value;
    const char* quoted;
  } cases[] = {
      {"cat", "'cat'"},
      {"", "''"},
      {std::string("a\0b", 3), "'a\\x00b'"},
      {"\x1b[31mred\x1b[0m", "'\\x1b[31mred\\x1b[0m'"},
      {"line\nnext\r\t", "'line\\x0anext\\x0d\\x09'"},
      {"back\\slash", "'back\\\\slash'"},
      {"\x7f\xc2\x85\xe2\x80\xae", "'\\x7f\\xc2\\x85\\xe2\\x80\\xae'"},  // DEL, NEL, RLO
      {std::string(60, 'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'"},
      {std::string(61, 'x'),
       "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (61 bytes)"},
      {std::string(10 << 20, '\0'), nullptr},
  };
  for (const auto& c : cases) {
    const std::string q = quoted_value(c.value);
    if (c.quoted) {
      EXPECT_EQ(q, c.quoted) << c.value;
    }
    EXPECT_LE(q.size(), 4 * 60 + 30) << "cut to a bounded length";
    EXPECT_EQ(q.find_first_of(std::string("\0\x1b\n\r", 4)), std::string::npos) << q;
  }
  EXPECT_EQ(shown(std::string(300, 'y')), std::string(200, 'y') + "... (300 bytes)");
}

}  // namespace
}  // namespace wg
