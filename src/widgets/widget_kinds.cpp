#include "widgets/widget_kinds.hpp"

#include "widgets/wiggle_button.hpp"

namespace wg {

namespace {

template <typename T, typename... Args>
void define_button(KindRegistry& kinds, const char* name, Args... args) {
  kinds.define(name, "", [args...](const std::vector<std::string>& p) {
    KindRegistry::Made made;
    if (!p.empty()) {
      made.error = "takes no parameters";
      return made;
    }
    made.factory = [args...](const Kind& k) { return std::make_unique<T>(k, args...); };
    return made;
  });
}

}  // namespace

void define_widget_kinds(KindRegistry& kinds, const std::string& store_url) {
  define_button<quit_button>(kinds, "quit_button");
  define_button<rate_button>(kinds, "rate_button", store_url);
  define_button<quiz_close_button>(kinds, "quiz_close_button");
  define_button<learn_close_button>(kinds, "learn_close_button");
  define_button<animals_close_button>(kinds, "animals_close_button");
  define_button<previous_button>(kinds, "previous_button");
  define_button<next_button>(kinds, "next_button");
}

}  // namespace wg
