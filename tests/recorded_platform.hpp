// A platform for test runtimes whose sounds, store pages, log lines and advert calls all go
// into one trace.
#pragma once

#include <sstream>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/platform.hpp"
#include "runtime/seeded_random.hpp"

namespace wg::test {

struct RecordedPlatform {
  std::ostringstream out;
  Trace trace{out};
  RecordingSound sound{trace};
  RecordingUrls urls{trace};
  RecordingLog log{trace};
  RecordingAds ads{trace};
  SeededRandom random{1};

  Platform platform() { return platform(random); }
  Platform platform(Random& other) { return Platform{sound, other, urls, ads, log, false}; }
};

}  // namespace wg::test
