// Faults that the fuzzers found, kept fixed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "content/json_file.hpp"
#include "content/settings.hpp"
#include "platform/headless/script.hpp"
#include "scenario_support.hpp"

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

// Logging a notification map recurses once per level of nesting: a script map nested some
// hundred thousand levels deep overflowed the runner's stack. The reader now refuses maps
// deeper than any a service sends, and keeps those of a few levels.
TEST(NotifyMapDepth, ADeepMapIsRefusedAndAShallowOneKept) {
  const std::string deep =
      "{\"type\":\"x\",\"a\":" + std::string(300000, '[') + std::string(300000, ']') + "}";
  const test::SimResult refused = test::run({"--frames", "2"}, "1 notify " + deep + "\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("line 1: notify map nested deeper than 64 levels"), std::string::npos)
      << refused.err;

  const std::string shallow = R"({"type":"x","extra":{"n":[1,[2.5,{"m":null}]]}})";
  const test::SimResult kept = test::run({"--frames", "2"}, "1 notify " + shallow + "\n");
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.out.find("1 log ads: "), std::string::npos) << kept.out;
}

}  // namespace
}  // namespace wg
