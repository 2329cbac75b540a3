// The advert control's notification handler with arbitrary maps, delivered by a runtime on a
// fixture screen that holds one ad_control. The input is JSON text or, failing that, a flat
// map of raw bytes (text that is not valid UTF-8 included). A map without "type" gives no trace
// line at all; any other gives one log line of valid JSON and, for the three types that ask for an
// interstitial, one load request.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_data.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "runtime/ad_notifications.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace {

// JSON text or, failing that, a flat map read from the raw bytes: keys and values separated by
// NUL bytes, a value that is JSON text standing for itself and any other for its bytes as text,
// which need not be valid UTF-8.
nlohmann::json decode(const std::uint8_t* bytes, std::size_t size) {
  auto map = nlohmann::json::parse(bytes, bytes + size, nullptr, false);
  if (!map.is_discarded()) return map;
  const std::string raw(reinterpret_cast<const char*>(bytes), size);
  std::vector<std::string> parts;
  for (std::size_t at = 0; at <= raw.size();) {
    const std::size_t end = std::min(raw.find('\0', at), raw.size());
    parts.push_back(raw.substr(at, end - at));
    at = end + 1;
  }
  map = nlohmann::json::object();
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    auto value = nlohmann::json::parse(parts[i + 1], nullptr, false);
    map[parts[i]] = value.is_discarded() ? nlohmann::json(parts[i + 1]) : value;
  }
  return map;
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
