// The change test that decides whether a frame is drawn.
#include "platform/sdl/scene_snapshot.hpp"

#include <gtest/gtest.h>

#include "scene_fixture.hpp"

namespace wg {
namespace {

TEST(SceneSnapshot, SeesEveryChangeThatShowsAndNothingElse) {
  test::SceneFixture f;
  const Kind* a = f.kind("a", test::square(100, 100, 0xff0000ff));
  const Kind* b = f.kind("b", test::square(100, 100, 0x0000ffff));
  const Kind* unseen = f.kind("unseen", Picture{10, 10, 0, 0, {}});
  Runtime& rt = f.open({{a, 100, 100, 1, 1, 0}, {b, 300, 100, 1, 1, 0}, {unseen, 0, 0, 1, 1, 0}});
  SceneSnapshot snap;
  EXPECT_TRUE(snap.update(rt)) << "the first look is always a change";
  EXPECT_FALSE(snap.update(rt));
  rt.run_frame();
  EXPECT_FALSE(snap.update(rt)) << "a frame in which nothing moved";

  Component& first = *rt.components()[0];
  Component& hidden = *rt.components()[2];
  hidden.x += 50;  // has nothing to draw
  EXPECT_FALSE(snap.update(rt));

  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"x", [&] { first.x += 0.5; }},
      {"y", [&] { first.y -= 1; }},
      {"xscale", [&] { first.xscale = 0.9; }},
      {"yscale", [&] { first.yscale = 1.1; }},
      {"depth", [&] { first.depth = -3; }},
      {"destroyed", [&] { rt.destroy(first); }},
      {"created",
       [&] {
         rt.create(*b, {700, 700});
       }},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_TRUE(snap.update(rt)) << c.what;
    EXPECT_FALSE(snap.update(rt)) << c.what << ", looked at again";
  }
  snap.forget();
  EXPECT_TRUE(snap.update(rt));
}

}  // namespace
}  // namespace wg
