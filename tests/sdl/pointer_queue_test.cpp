// Window events become one left-button pointer in design units, in order, touch once only.
#include "platform/sdl/pointer_queue.hpp"

#include <gtest/gtest.h>

namespace wg {
namespace {

SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                       Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A 1920x1080 window over the 1600x1000 design: scale 1.08, bars of 96 px left and right.
PointerMapping wide() {
  return {1, 1, fit_letterbox(1600, 1000, 1920, 1080).map};
}

TEST(PointerQueue, KeepsPressesMovesAndReleasesInOrderInDesignUnits) {
  PointerQueue q;
  const PointerMapping m = wide();
  EXPECT_TRUE(q.take(motion(96, 0), m));
  EXPECT_TRUE(q.take(mouse_button(SDL_MOUSEBUTTONDOWN, 960, 540), m));
  EXPECT_TRUE(q.take(motion(1000, 540), m));
  EXPECT_TRUE(q.take(mouse_button(SDL_MOUSEBUTTONUP, 1824, 1080), m));
  const auto events = q.drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::move);
  EXPECT_DOUBLE_EQ(events[0].at.x, 0);
  EXPECT_DOUBLE_EQ(events[0].at.y, 0);
  EXPECT_EQ(events[1].type, PointerEvent::Type::press);
  EXPECT_DOUBLE_EQ(events[1].at.x, 800);
  EXPECT_DOUBLE_EQ(events[1].at.y, 500);
  EXPECT_EQ(events[2].type, PointerEvent::Type::move);
  EXPECT_EQ(events[3].type, PointerEvent::Type::release);
  EXPECT_DOUBLE_EQ(events[3].at.x, 1600);
  EXPECT_DOUBLE_EQ(events[3].at.y, 1000);
  EXPECT_TRUE(q.empty());
}

TEST(PointerQueue, OnlyTheLeftButtonIsThePointer) {
  PointerQueue q;
  for (Uint8 b : {Uint8{SDL_BUTTON_RIGHT}, Uint8{SDL_BUTTON_MIDDLE}, Uint8{SDL_BUTTON_X1}}) {
    EXPECT_FALSE(q.take(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10, b), wide()));
    EXPECT_FALSE(q.take(mouse_button(SDL_MOUSEBUTTONUP, 10, 10, b), wide()));
  }
  EXPECT_TRUE(q.empty());
}

// SDL turns the first finger into mouse events (marked with the touch mouse id); the finger
// events themselves are ignored, so one touch is one press and one release, never two.
TEST(PointerQueue, ATouchArrivesOnceThroughItsMouseEvents) {
  PointerQueue q;
  const PointerMapping m = wide();
  EXPECT_FALSE(q.take(finger(SDL_FINGERDOWN, 0.5f, 0.5f), m));
  EXPECT_TRUE(
      q.take(mouse_button(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), m));
  EXPECT_FALSE(q.take(finger(SDL_FINGERMOTION, 0.6f, 0.5f), m));
  EXPECT_TRUE(q.take(motion(1150, 540, SDL_TOUCH_MOUSEID), m));
  EXPECT_FALSE(q.take(finger(SDL_FINGERUP, 0.6f, 0.5f), m));
  EXPECT_TRUE(
      q.take(mouse_button(SDL_MOUSEBUTTONUP, 1150, 540, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), m));
  const auto events = q.drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::press);
  EXPECT_EQ(events[2].type, PointerEvent::Type::release);
}

TEST(PointerQueue, OtherEventsAreNotThePointers) {
  PointerQueue q;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  EXPECT_FALSE(q.take(key, wide()));
  EXPECT_FALSE(q.take(wheel, wide()));
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace wg
