// The runner's advertising service: the desktop stand-in with its timing switched off. It
// writes every call to the trace as "ad CALL ARGS" and delivers nothing by itself;
// notifications come only from the script, and `set_loaded` is the script's `ad-loaded`.
#pragma once

#include "platform/headless/trace.hpp"
#include "platform/standin/standin_ads.hpp"

namespace wg {

class RecordingAds : public StandinAds {
 public:
  explicit RecordingAds(Trace& t)
      : StandinAds(std::nullopt, {}, [&t](const std::string& call) { t.line("ad " + call); }) {}
};

}  // namespace wg
