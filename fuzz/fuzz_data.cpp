#include "fuzz_data.hpp"

#include <cstdio>
#include <cstdlib>

#include "ads/ad_kinds.hpp"
#include "app/kind_context.hpp"
#include "learn/learn_kinds.hpp"
#include "quiz/quiz_kinds.hpp"
#include "screens/screen_kinds.hpp"
#include "widgets/widget_kinds.hpp"

namespace wg::fuzz {

AppData& app_data() {
  static const std::unique_ptr<AppData> data = AppData::load(default_assets_dir(nullptr));
  return *data;
}

std::unique_ptr<KindRegistry> fresh_kinds(const AppData& d) {
  auto kinds = std::make_unique<KindRegistry>();
  const KindContext ctx{d.assets, *kinds,         d.screens(), *d.catalogue,
                        d.learn,  d.learn_tables, d.settings};
  define_screen_kinds(ctx);
  define_widget_kinds(ctx);
  define_learn_kinds(ctx);
  define_quiz_kinds(ctx);
  define_ad_kinds(ctx);
  return kinds;
}

void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fault: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace wg::fuzz
