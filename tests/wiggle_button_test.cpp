// The wiggle buttons on fixture screens, and the rate button on the real main menu.
#include "widgets/wiggle_button.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "recorded_platform.hpp"
#include "runtime/runtime.hpp"
#include "scenario_support.hpp"

namespace wg {
namespace {

// Fixture screens in this order, each holding the buttons it is given; the trace records
// screen openings, the end, sounds and opened addresses, and the scales of one watched
// button at the end of every frame's handlers.
class Stage : public RuntimeListener {
 public:
  struct Place {
    const char* kind;
    double xscale = 1, yscale = 1;
  };

  Stage() {
    define<quit_button>("quit_button");
    define<rate_button>("rate_button", std::string("store-page"));
    define<quiz_close_button>("quiz_close_button");
    define<learn_close_button>("learn_close_button");
    define<animals_close_button>("animals_close_button");
    define<previous_button>("previous_button");
    define<next_button>("next_button");
  }

  // Adds a screen at the end of the screen order.
  void screen(const std::string& name, const std::vector<Place>& buttons = {}) {
    std::vector<Placement> placed;
    for (const Place& b : buttons) {
      Kind* k = kinds_.get(b.kind);
      k->set_picture(Picture{130, 130, 65, 65, {}});
      placed.push_back(
          {k, 100.0 + 200.0 * static_cast<double>(placed.size()), 100, b.xscale, b.yscale, 0});
    }
    screens_.add({name, placed});
  }

  void start(const std::string& name) {
    rt_ = std::make_unique<Runtime>(screens_, kinds_, rec_.platform(), 1600, 1000, this);
    rt_->start(screens_.find(name));
  }

  // One frame, with a release over each named button first (by kind, in the given order).
  void frame(const std::vector<std::string>& releases = {}) {
    rt_->begin_frame();
    for (const auto& kind : releases) rt_->release(button(kind).box().centre());
    rt_->end_frame();
  }

  wiggle_button& button(const std::string& kind) {
    return static_cast<wiggle_button&>(*rt_->find_nth(*kinds_.get(kind), 0));
  }
  void watch(const std::string& kind) { watched_ = kinds_.get(kind); }

  struct Scales {
    double x, y;
    bool operator==(const Scales&) const = default;
  };
  // The watched button's scales at the end of each frame's handlers, from frame 1.
  std::vector<Scales> scales;

  // The trace after start-up.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(rec_.out.str());
    for (std::string l; std::getline(in, l);) {
      if (l.rfind("0 ", 0) != 0) out.push_back(l);
    }
    return out;
  }
  Runtime& rt() { return *rt_; }

  void on_frame_start(long f) override { rec_.trace.set_frame(f); }
  void on_open(const Screen& s) override { rec_.trace.line("open " + s.name); }
  void on_end() override { rec_.trace.line("end"); }
  void on_handlers_done() override {
    if (!watched_) return;
    Component* c = rt_->find_nth(*watched_, 0);
    if (c) scales.push_back({c->xscale, c->yscale});
  }

 private:
  template <typename T, typename... Args>
  void define(const char* name, Args... args) {
    kinds_.define(name, "", [args...](const std::vector<std::string>&) {
      return KindRegistry::Made{
          [args...](const Kind& k) { return std::make_unique<T>(k, args...); }, {}};
    });
  }

  test::RecordedPlatform rec_;
  KindRegistry kinds_;
  ScreenList screens_;
  std::unique_ptr<Runtime> rt_;
  const Kind* watched_ = nullptr;
};

// The screens of the menu tree, a learn and a quiz screen between two neighbours, every one
// holding every wiggle button.
void add_screens(Stage& st) {
  const std::vector<Stage::Place> all = {
      {"quit_button"},          {"rate_button"},     {"quiz_close_button"}, {"learn_close_button"},
      {"animals_close_button"}, {"previous_button"}, {"next_button"}};
  for (const char* name : {"rm_intro", "rm_main_menu", "rm_learn_menu", "rm_animals_menu",
                           "rm_quiz_menu", "before", "rmthreewords1", "after", "rmquizeasy1"})
    st.screen(name, all);
}

struct ActionCase {
  const char* kind;
  const char* screen;
  const char* action;  // the trace line of frame 20
};

TEST(WiggleButton, ActsInTheTwentiethFrameAfterTheReleaseWithBothScalesAtOne) {
  const ActionCase cases[] = {
      {"quit_button", "rm_main_menu", "20 end"},
      {"quit_button", "rm_learn_menu", "20 open rm_main_menu"},
      {"quit_button", "rm_animals_menu", "20 open rm_learn_menu"},
      {"quit_button", "rm_quiz_menu", "20 open rm_main_menu"},
      {"quit_button", "rmthreewords1", "20 open rm_main_menu"},
      {"quit_button", "rmquizeasy1", "20 open rm_main_menu"},
      {"rate_button", "rmthreewords1", "20 url store-page"},
      {"quiz_close_button", "rmquizeasy1", "20 open rm_quiz_menu"},
      {"learn_close_button", "rmthreewords1", "20 open rm_learn_menu"},
      {"animals_close_button", "rmthreewords1", "20 open rm_animals_menu"},
      {"previous_button", "rmthreewords1", "20 open before"},
      {"next_button", "rmthreewords1", "20 open after"},
  };
  for (const auto& c : cases) {
    Stage st;
    add_screens(st);
    st.watch(c.kind);
    st.start(c.screen);
    st.frame({c.kind});
    for (int f = 2; f <= 25 && !st.rt().ended(); ++f) st.frame();
    const std::string at = std::string(c.kind) + " on " + c.screen;
    EXPECT_EQ(st.lines(), (std::vector<std::string>{"1 sound snd_button 0", c.action})) << at;
    ASSERT_GE(st.scales.size(), 20u) << at;
    EXPECT_EQ(st.scales[19], (Stage::Scales{1, 1})) << at;
    EXPECT_EQ(st.scales[4], (Stage::Scales{1 - 0.01 - 0.01 - 0.01 - 0.01, 1.05})) << at;
    EXPECT_EQ(st.scales[14], (Stage::Scales{1.05, 1 - 0.01 - 0.01 - 0.01 - 0.01})) << at;
  }
}

TEST(WiggleButton, PlacedAtAnotherScaleItEndsItsFirstWiggleAtNaturalSize) {
  const Stage::Place placed[] = {{"rate_button", 0.5, 0.5},
                                 {"rate_button", 1.3, 1.3},
                                 {"rate_button", 0.8, 1.2},
                                 {"rate_button", 1.04, 0.97},
                                 {"rate_button", 1.0000001, 1}};
  for (const auto& p : placed) {
    Stage st;
    st.screen("here", {p});
    st.watch("rate_button");
    st.start("here");
    st.frame({"rate_button"});
    for (int f = 2; f <= 300; ++f) st.frame();
    const std::vector<std::string> lines = st.lines();
    const std::string at = "placed at " + std::to_string(p.xscale) + "," + std::to_string(p.yscale);
    ASSERT_EQ(lines.size(), 2u) << at;
    const long acted = std::stol(lines[1]);
    EXPECT_EQ(lines[1], std::to_string(acted) + " url store-page") << at;
    EXPECT_EQ(st.scales[acted - 1], (Stage::Scales{1, 1})) << at;
    EXPECT_EQ(st.scales.back(), (Stage::Scales{1, 1})) << at;
  }
}

TEST(WiggleButton, AnotherReleaseWhileItWigglesClicksAndChangesNothingElse) {
  Stage alone;
  alone.screen("here", {{"rate_button"}});
  alone.watch("rate_button");
  alone.start("here");
  alone.frame({"rate_button"});
  for (int f = 2; f <= 30; ++f) alone.frame();

  for (int again = 2; again <= 20; ++again) {
    Stage st;
    st.screen("here", {{"rate_button"}});
    st.watch("rate_button");
    st.start("here");
    for (int f = 1; f <= 30; ++f)
      st.frame(f == 1 || f == again ? std::vector<std::string>{"rate_button"}
                                    : std::vector<std::string>{});
    EXPECT_EQ(st.scales, alone.scales) << "released again in frame " << again;
    EXPECT_EQ(st.lines(), (std::vector<std::string>{"1 sound snd_button 0",
                                                    std::to_string(again) + " sound snd_button 0",
                                                    "20 url store-page"}))
        << "released again in frame " << again;
  }
}

TEST(WiggleButton, TheRateButtonUsedAgainActsAtOnceWithoutMotion) {
  Stage st;
  st.screen("here", {{"rate_button"}});
  st.watch("rate_button");
  st.start("here");
  for (int f = 1; f <= 40; ++f)
    st.frame(f == 1 || f == 21 || f == 30 || f == 31 ? std::vector<std::string>{"rate_button"}
                                                     : std::vector<std::string>{});
  EXPECT_EQ(st.lines(), (std::vector<std::string>{"1 sound snd_button 0", "20 url store-page",
                                                  "21 sound snd_button 0", "21 url store-page",
                                                  "30 sound snd_button 0", "30 url store-page",
                                                  "31 sound snd_button 0", "31 url store-page"}));
  for (std::size_t f = 20; f <= 40; ++f) EXPECT_EQ(st.scales[f - 1], (Stage::Scales{1, 1})) << f;
}

TEST(WiggleButton, OfTwoReleasedOneAfterTheOtherTheFirstActsAndTheOtherNever) {
  const std::pair<const char*, const char*> orders[] = {{"next_button", "learn_close_button"},
                                                        {"learn_close_button", "next_button"}};
  for (auto [first, second] : orders) {
    Stage st;
    add_screens(st);
    st.start("rmthreewords1");
    for (int f = 1; f <= 40; ++f) {
      std::vector<std::string> releases;
      if (f == 1) releases.push_back(first);
      if (f == 3) releases.push_back(second);
      st.frame(releases);
    }
    EXPECT_EQ(st.lines(),
              (std::vector<std::string>{
                  "1 sound snd_button 0", "3 sound snd_button 0",
                  std::string("20 open ") +
                      (first == std::string("next_button") ? "after" : "rm_learn_menu")}))
        << first << " then " << second;
  }
}

// The real main menu: its rate button opens the configured store page, the second time in the
// frame of the release.
TEST(WiggleButton, TheMainMenuRateButtonOpensTheStorePageTwice) {
  const std::string url = test::source_assets().settings.store_url;
  const auto r = test::run({"--start", "rm_main_menu", "--frames", "60"},
                           "10 tap @rate_button\n40 tap @rate_button\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::without_adverts(r.lines()),
            (std::vector<std::string>{"0 open rm_main_menu", "10 sound snd_button 0",
                                      "29 url " + url, "40 sound snd_button 0", "40 url " + url}));
}

}  // namespace
}  // namespace wg
