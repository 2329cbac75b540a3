// The advert control's notification handler with arbitrary maps, delivered by a runtime on a
// fixture screen that holds one ad_control. The input is JSON text or, failing that, CBOR
// (which may carry text that is not valid UTF-8). A map without "type" gives no trace line at
// all; any other gives one log line of valid JSON and, for the three types that ask for an
// interstitial, one load request.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ads/notification_types.hpp"
#include "fuzz_data.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/runtime.hpp"

namespace {

nlohmann::json decode(const std::uint8_t* bytes, std::size_t size) {
  auto map = nlohmann::json::parse(bytes, bytes + size, nullptr, false);
  if (!map.is_discarded()) return map;
  try {
    // The CBOR reader throws for some sizes even when told not to.
    return nlohmann::json::from_cbor(bytes, bytes + size, true, false);
  } catch (const nlohmann::json::exception&) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool reloads(const nlohmann::json& map) {
  const auto type = map.find("type");
  if (!type->is_string()) return false;
  const auto& t = type->get_ref<const std::string&>();
  return t == wg::ad_notice::initialised || t == wg::ad_notice::interstitial_show_failed ||
         t == wg::ad_notice::interstitial_dismissed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wg::fuzz::app_data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const nlohmann::json map = decode(bytes, size);
  if (map.is_discarded()) return 0;

  wg::AppData& app = wg::fuzz::app_data();
  wg::ScreenList screens;
  wg::Screen fixture{"fixture", {}};
  fixture.placements.push_back({app.kinds.get("ad_control")});
  screens.add(fixture);

  std::ostringstream out;
  wg::Trace trace(out);
  wg::RecordingSound sound(trace);
  wg::RecordingUrls urls(trace);
  wg::RecordingLog log(trace);
  wg::RecordingAds ads(trace);
  wg::SeededRandom random(1);
  wg::Runtime rt(screens, app.kinds, wg::Platform{sound, random, urls, ads, log, size % 2 == 1},
                 100, 100);
  rt.start();
  out.str("");
  rt.begin_frame();
  trace.set_frame(1);
  rt.notify(map);
  rt.end_frame();

  const auto lines = lines_of(out.str());
  const bool typed = map.is_object() && map.contains("type");
  const std::size_t expected = typed ? 1 + (reloads(map) ? 1 : 0) : 0;
  if (lines.size() != expected) wg::fuzz::fault("trace lines", out.str());
  if (!typed) return 0;
  const std::string prefix = "1 log ads: ";
  if (lines[0].rfind(prefix, 0) != 0) wg::fuzz::fault("log line", lines[0]);
  if (nlohmann::json::parse(lines[0].substr(prefix.size()), nullptr, false).is_discarded())
    wg::fuzz::fault("log line is not JSON", lines[0]);
  if (expected == 2 && lines[1] != "1 ad interstitial-load") wg::fuzz::fault("reaction", lines[1]);
  return 0;
}
