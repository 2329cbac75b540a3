// The look at the picture and sound files that finishes while the first screen is shown: the
// loop's first step waits for it, and when a file failed, that step ends the app before the
// screen it asked for opens, and no sound it asked for plays.
#include "app/deferred_checks.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include "../recorded_platform.hpp"
#include "runtime/runtime.hpp"

namespace wg {
namespace {

// On its first frame, plays a sound and asks for the next screen.
class Hop : public Component {
 public:
  using Component::Component;
  void on_frame(Runtime& rt) override {
    rt.sound().play("snd_hop", 0);
    rt.change_to_next();
  }
};

class DeferredChecksTest : public testing::Test {
 protected:
  DeferredChecksTest() {
    kinds.define("hop", "", [](const std::vector<std::string>&) {
      return KindRegistry::Made{[](const Kind& k) { return std::make_unique<Hop>(k); }, {}};
    });
    screens.add({"first", {Placement{kinds.get("hop")}}});
    screens.add({"second", {}});
  }

  // One step of the loop as the front end makes it, with the checks' answer `checks`.
  void step(std::future<std::string> checks) {
    auto given = std::make_shared<std::future<std::string>>(std::move(checks));
    DeferredChecks deferred([given] { return std::move(*given); });
    CheckedSound checked(deferred, recorded.sound);
    CheckedLoop loop(deferred, nullptr);
    Runtime rt(screens, kinds,
               Platform{checked, recorded.random, recorded.urls, recorded.ads, recorded.log, false},
               1600, 1000);
    rt.start();
    rt.begin_frame();
    loop.on_step(rt);
    rt.end_frame();
    ended = rt.ended();
    screen = rt.current_screen_name();
    fault = deferred.fault();
  }

  test::RecordedPlatform recorded;
  KindRegistry kinds;
  ScreenList screens;
  bool ended = false;
  std::string screen, fault;
};

std::future<std::string> answer(const std::string& fault) {
  std::promise<std::string> p;
  p.set_value(fault);
  return p.get_future();
}

TEST_F(DeferredChecksTest, AFailedFileEndsTheFirstStepBeforeItsScreenOrSound) {
  struct Case {
    std::string fault;
    bool ends;
    std::string screen;
  };
  const Case cases[] = {
      {"", false, "second"},
      {"sounds/snd_cat.ogg: missing: no recording for sound 'snd_cat'", true, "first"},
      {"screens.json: picture 'p' layer 1: image file 'a.svg' is missing", true, "first"},
  };
  for (const Case& c : cases) {
    recorded.out.str("");
    step(answer(c.fault));
    EXPECT_EQ(ended, c.ends) << c.fault;
    EXPECT_EQ(screen, c.screen) << c.fault;
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(recorded.out.str().find("snd_hop") != std::string::npos, !c.ends)
        << c.fault << recorded.out.str();
  }
}

// The first step does not begin before the checks have answered, on a thread or deferred.
TEST_F(DeferredChecksTest, TheFirstStepWaitsForTheChecks) {
  std::atomic<bool> done{false};
  auto look = [&done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    done = true;
    return std::string();
  };
  step(std::async(std::launch::async, look));
  EXPECT_TRUE(done);
  EXPECT_EQ(screen, "second");
  done = false;
  step(std::async(std::launch::deferred, look));
  EXPECT_TRUE(done);
}

// The look begins at the first present, or at the first step or sound when those come first,
// and only once.
TEST(DeferredChecks, TheLookBeginsAtTheFirstPresentOrWhenFirstNeeded) {
  int begun = 0;
  const DeferredChecks::Start start = [&begun] {
    ++begun;
    return answer("");
  };
  DeferredChecks at_present(start);
  CheckedLoop loop(at_present, nullptr);
  EXPECT_EQ(begun, 0);
  loop.on_present({});
  EXPECT_EQ(begun, 1);
  loop.on_present({});
  EXPECT_TRUE(at_present.passed());
  EXPECT_EQ(begun, 1);

  DeferredChecks at_sound(start);
  test::RecordedPlatform recorded;
  CheckedSound checked(at_sound, recorded.sound);
  checked.play("snd_hop", 0);
  EXPECT_EQ(begun, 2);
  EXPECT_NE(recorded.out.str().find("snd_hop"), std::string::npos) << recorded.out.str();
}

}  // namespace
}  // namespace wg
