#include "fuzz_data.hpp"

#include <cstdio>
#include <cstdlib>

#include "content/folder_files.hpp"

namespace wg::fuzz {

AppData& app_data() {
  static const FolderFiles files(default_assets_dir(nullptr));
  static const std::unique_ptr<AppData> data = AppData::load(files);
  return *data;
}

std::unique_ptr<KindRegistry> fresh_kinds(const AppData& d) {
  auto kinds = std::make_unique<KindRegistry>();
  define_kinds(*kinds, d);
  return kinds;
}

void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fault: %s: %s\n", what, detail.c_str());
  std::abort();
}

void expect_one_printable_line(const std::string& message) {
  if (message.size() > 4096) fault("message of more than 4096 bytes", message.substr(0, 200));
  for (const char c : message)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
      fault("message with a byte that is no printable ASCII", message);
}

}  // namespace wg::fuzz
