// Every scenario file under tests/scenarios/ is one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "scenario_support.hpp"

namespace {

std::vector<std::string> scenario_files() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(WG_TEST_DIR "/scenarios")) {
    if (e.path().extension() == ".txt") files.push_back(e.path().stem().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class Scenario : public testing::TestWithParam<std::string> {};

TEST_P(Scenario, TraceMatches) {
  const std::string why = wg::test::check_scenario(WG_TEST_DIR "/scenarios/" + GetParam() + ".txt");
  EXPECT_TRUE(why.empty()) << why;
}

INSTANTIATE_TEST_SUITE_P(Files, Scenario, testing::ValuesIn(scenario_files()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

}  // namespace
