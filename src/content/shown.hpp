// Values from the data as messages show them: a message goes to a terminal or a log, so no
// byte of a name reaches it raw and no name fills it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wg {

// `text` with every byte outside printable ASCII written as \xNN and a backslash as \\, so a
// NUL, an escape sequence or a byte of another encoding shows as what it is; cut after its
// first `keep` bytes with "..." and its whole length ("(N bytes)") when it is longer.
std::string shown(std::string_view text, std::size_t keep = 200);

// shown(text, 60) between single quotes, the length after the closing quote when cut:
// 'cat', 'aaaa...' (10485760 bytes).
std::string quoted_value(std::string_view text);

// A number as a message shows it: at most six significant digits, 1e+308 for a huge one.
std::string number_text(double v);

}  // namespace wg
