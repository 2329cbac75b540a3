// Word cards placed where the real screens never put them: at other scales and off the screen.
#include <gtest/gtest.h>

#include <sstream>

#include "learn/word_card.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "recorded_platform.hpp"
#include "runtime/runtime.hpp"

namespace wg {
namespace {

class CardStage : public RuntimeListener {
 public:
  // One screen holding one card at (x, y) with the given placed scales.
  CardStage(double x, double y, double xscale, double yscale) {
    kinds_.define("word_card", "", [](const std::vector<std::string>&) {
      return KindRegistry::Made{
          [](const Kind& k) { return std::make_unique<word_card>(k, "snd_word"); }, {}};
    });
    Kind* k = kinds_.get("word_card");
    k->set_picture(Picture{200, 200, 100, 100, {}});
    screens_.add({"lesson", {{k, x, y, xscale, yscale, 0}}});
    rt_ = std::make_unique<Runtime>(screens_, kinds_, rec_.platform(), 1600, 1000, this);
    rt_->start();
  }
  void on_frame_start(long f) override { rec_.trace.set_frame(f); }

  Runtime& rt() { return *rt_; }
  Component& card() { return *rt_->components().front(); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(rec_.out.str());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

 private:
  test::RecordedPlatform rec_;
  KindRegistry kinds_;
  ScreenList screens_;
  std::unique_ptr<Runtime> rt_;
};

TEST(WordCard, PlacedAtAnotherScaleItGrowsByASteadyStepAndRestsAtThatScale) {
  struct Scales {
    double x, y;
  };
  for (Scales placed : {Scales{0.8, 0.8}, Scales{1.3, 0.7}}) {
    CardStage st(800, 500, placed.x, placed.y);
    const std::string at = "placed at " + std::to_string(placed.x) + "," + std::to_string(placed.y);
    st.rt().begin_frame();
    st.rt().press({800, 500});
    EXPECT_EQ(st.card().xscale, placed.x + 0.05) << at;
    EXPECT_EQ(st.card().yscale, placed.y + 0.05) << at;
    st.rt().move({10, 10});  // off the card: back to its placed scale
    EXPECT_EQ(st.card().xscale, placed.x) << at;
    EXPECT_EQ(st.card().yscale, placed.y) << at;
    st.rt().end_frame();

    st.rt().begin_frame();
    st.rt().press({800, 500});
    st.rt().release({800, 500});
    EXPECT_EQ(st.card().xscale, placed.x) << at;
    EXPECT_EQ(st.card().yscale, placed.y) << at;
    st.rt().end_frame();
    for (int f = 3; f <= 6; ++f) st.rt().run_frame();
    // The release in frame 2 restarts the timer set at creation.
    EXPECT_EQ(st.lines(),
              (std::vector<std::string>{"1 stop-sounds", "2 stop-sounds", "6 sound snd_word 0"}))
        << at;
  }
}

TEST(WordCard, PlacedOffTheScreenItSilencesEverySound) {
  CardStage st(-500, 500, 1, 1);
  for (int f = 1; f <= 6; ++f) st.rt().run_frame();
  const auto lines = st.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "1 stop-sounds");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "4 sound snd_word 0"), lines.end());
}

}  // namespace
}  // namespace wg
