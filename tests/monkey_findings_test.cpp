// Faults that the fuzzers found, kept fixed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/json_file.hpp"
#include "app/script.hpp"
#include "app/settings.hpp"

namespace wg {
namespace {

std::string error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

bool starts_with(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// A number beyond the range of a double is a JSON error of its own kind, not a syntax error.
// It used to escape the data loaders without the file's name and the script reader without
// the line's number.
TEST(JsonNumberOverflow, IsRefusedWithTheFileOrTheLineNamed) {
  for (const char* number : {"1e400", "-1e400", "101e400", "[0, 2e308]"}) {
    const std::string n = number;
    EXPECT_PRED2(starts_with, error_of([&] { parse_json_text("{\"n\": " + n + "}", "f.json"); }),
                 "f.json: not valid JSON");
    const std::string settings = R"({"store_url": "https://example.org/app", "banner_id": "b",
        "interstitial_id": "i", "n": )" +
                                 n + "}";
    EXPECT_PRED2(starts_with, error_of([&] { Settings::parse(settings, "settings.json"); }),
                 "settings.json: not valid JSON");
    std::istringstream script("# a notification\n3 notify {\"type\":\"x\",\"n\":" + n + "}\n");
    EXPECT_EQ(error_of([&] { parse_script(script); }), "line 2: notify needs a JSON object");
  }
}

}  // namespace
}  // namespace wg
