// The scenario runner's script reader on arbitrary text: it refuses a script only with a
// std::runtime_error "line N: reason"; an accepted script has frames that never decrease, none
// past the last a run may reach, and only ad-loaded at frame 0.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fuzz_data.hpp"
#include "platform/headless/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
  try {
    const auto events = wg::parse_script(in);
    long last = 0;
    for (const auto& e : events) {
      if (e.frame < last) wg::fuzz::fault("accepted a decreasing frame", std::to_string(e.frame));
      if (e.frame > wg::max_frame)
        wg::fuzz::fault("accepted a frame past the bound", std::to_string(e.frame));
      if (e.frame == 0 && e.verb != wg::ScriptEvent::Verb::ad_loaded)
        wg::fuzz::fault("accepted an event at frame 0", std::to_string(e.line));
      if (e.verb == wg::ScriptEvent::Verb::notify && !e.map.is_object())
        wg::fuzz::fault("accepted a notification that is no object", std::to_string(e.line));
      last = e.frame;
    }
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).rfind("line ", 0) != 0)
      wg::fuzz::fault("message without the line", e.what());
  }
  return 0;
}
