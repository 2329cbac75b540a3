// The app's advert composition on the real quiz menu, for tests: an advertising service inside
// InterstitialPacing on a clock moved by hand, its answers handed to the runtime in each frame's
// event phase as the front end does, and the advert lines the components log.
#pragma once

#include <chrono>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ads/interstitial_pacing.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/monotonic_clock.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"
#include "scenario_support.hpp"

namespace wg::test {

class HandClock : public MonotonicClock {
 public:
  std::chrono::milliseconds now() const override { return t; }
  std::chrono::milliseconds t{5000000};
};

template <typename Service>
class PacedQuizMenu {
 public:
  template <typename... Args>
  explicit PacedQuizMenu(Args&&... service_args)
      : trace(out),
        sound(trace),
        urls(trace),
        log(trace),
        service(std::forward<Args>(service_args)...),
        pacing(service, clock),
        random(1),
        rt(source_assets().screens(), source_assets().kinds,
           Platform{sound, random, urls, pacing, log, false}, 1600, 1000) {}

  // Runs n frames of 17 ms each.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.t += std::chrono::milliseconds(17);
      pacing.step();
      rt.begin_frame();
      for (const auto& map : pacing.take_notifications()) rt.notify(map);
      rt.end_frame();
    }
  }
  // Opens the quiz menu again, as a child coming back to it does.
  void reopen() {
    rt.change_screen(*source_assets().screens().find("rm_quiz_menu"));
    frames(1);
  }
  // The advert log lines so far, leaving none.
  std::vector<std::string> take() {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) {
      const auto at = l.find(" log ads: ");
      if (at != std::string::npos) lines.push_back(l.substr(at + 10));
    }
    out.str("");
    return lines;
  }

  HandClock clock;
  std::ostringstream out;
  Trace trace;
  RecordingSound sound;
  RecordingUrls urls;
  RecordingLog log;
  Service service;
  InterstitialPacing pacing;
  SeededRandom random;
  Runtime rt;
};

}  // namespace wg::test
