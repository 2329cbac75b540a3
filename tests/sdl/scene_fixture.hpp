// Fixture screens for the SDL tests: kinds of plain components with pictures given by the
// test, and a runtime over them on a recording platform.
#pragma once

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace wg::test {

class SceneFixture {
 public:
  SceneFixture()
      : trace_(out_), sound_(trace_), urls_(trace_), log_(trace_), ads_(trace_), random_(1) {
    kinds_.define("thing", "", [](const std::vector<std::string>&) {
      return KindRegistry::Made{[](const Kind& k) { return std::make_unique<Component>(k); }, {}};
    });
  }

  // The kind "thing:NAME" with this picture.
  const Kind* kind(const std::string& name, Picture picture) {
    Kind* k = kinds_.get("thing:" + name);
    k->set_picture(std::move(picture));
    return k;
  }

  // Opens a single screen holding these placements and returns the runtime.
  Runtime& open(std::vector<Placement> placements, RuntimeListener* listener = nullptr) {
    screens_.add({"screen" + std::to_string(screens_.size()), std::move(placements)});
    rt_ = std::make_unique<Runtime>(screens_, kinds_,
                                    Platform{sound_, random_, urls_, ads_, log_, false}, 1600, 1000,
                                    listener);
    rt_->start(ScreenId{static_cast<int>(screens_.size()) - 1});
    return *rt_;
  }

  KindRegistry& kinds() { return kinds_; }
  ScreenList& screens() { return screens_; }
  Platform platform() { return {sound_, random_, urls_, ads_, log_, false}; }

 private:
  std::ostringstream out_;
  Trace trace_;
  RecordingSound sound_;
  RecordingUrls urls_;
  RecordingLog log_;
  RecordingAds ads_;
  SeededRandom random_;
  KindRegistry kinds_;
  ScreenList screens_;
  std::unique_ptr<Runtime> rt_;
};

inline Layer rect_layer(double x, double y, double w, double h, std::uint32_t fill) {
  Layer l;
  l.type = Layer::Type::round_rect;
  l.x = x;
  l.y = y;
  l.w = w;
  l.h = h;
  l.fill = fill;
  return l;
}

// A w x h picture with its origin in the middle, filled with one plain rectangle.
inline Picture square(double w, double h, std::uint32_t fill) {
  return Picture{w, h, w / 2, h / 2, {rect_layer(0, 0, w, h, fill)}};
}

}  // namespace wg::test
