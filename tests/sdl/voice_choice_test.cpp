// Which voice a new sound takes when the voices are free, busy, or all busy at each priority.
#include "platform/sdl/voice_choice.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace wg {
namespace {

constexpr Voice free_voice{false, 0, 0};
constexpr Voice low(std::uint64_t started) {
  return {true, 0, started};
}
constexpr Voice high(std::uint64_t started) {
  return {true, 1, started};
}

struct Case {
  const char* what;
  std::vector<Voice> voices;
  int priority;
  std::optional<int> expected;
};

TEST(ChooseVoice, FollowsThePriorityRule) {
  const Case cases[] = {
      {"the first free voice", {low(1), free_voice, free_voice}, 0, 1},
      {"a free voice before stealing", {low(1), high(2), free_voice}, 1, 2},
      {"all busy: priority 0 is dropped", {low(1), low(2), high(3)}, 0, std::nullopt},
      {"all busy: priority 1 takes the oldest priority-0 voice",
       {low(5), low(2), high(1), low(9)},
       1,
       1},
      {"all busy with priority 1: priority 1 is dropped too", {high(1), high(2)}, 1, std::nullopt},
      {"the oldest priority-0 voice, not the oldest voice", {high(1), low(7), low(4)}, 1, 2},
      {"no voices at all", {}, 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_voice(c.voices, c.priority), c.expected) << c.what;
}

// Eight voices, filled in turn the way the player does: the ninth sound at priority 0 finds
// none; a run of priority-1 sounds replaces the priority-0 ones oldest first and then stops.
TEST(ChooseVoice, EightVoicesUnderARunOfSounds) {
  std::vector<Voice> voices(8);
  std::uint64_t clock = 0;
  auto start = [&](int priority) {
    auto v = choose_voice(voices, priority);
    if (v) voices[static_cast<std::size_t>(*v)] = {true, priority, ++clock};
    return v;
  };
  for (int i = 0; i < 8; ++i) EXPECT_EQ(start(0), i);
  EXPECT_EQ(start(0), std::nullopt);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(start(1), i) << "replaces the oldest priority-0 sound";
  EXPECT_EQ(start(1), std::nullopt);
  voices[5].busy = false;  // one sound finished
  EXPECT_EQ(start(0), 5);
}

}  // namespace
}  // namespace wg
