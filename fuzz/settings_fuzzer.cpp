// The settings loader on arbitrary text: a LoadError naming the file, or settings whose store
// address is an https address without blanks or quotes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/load_error.hpp"
#include "content/settings.hpp"
#include "fuzz_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const std::string file = "settings.json";
  try {
    const wg::Settings s = wg::Settings::parse(text, file);
    if (s.store_url.rfind("https://", 0) != 0 ||
        s.store_url.find_first_of(" \t\r\n\"\\") != std::string::npos)
      wg::fuzz::fault("accepted store address", s.store_url);
  } catch (const wg::LoadError& e) {
    if (std::string(e.what()).rfind(file, 0) != 0)
      wg::fuzz::fault("message without the file", e.what());
    wg::fuzz::expect_one_printable_line(e.what());
  }
  return 0;
}
