#include "quiz/quiz_kinds.hpp"

namespace wg {

void define_quiz_kinds(const KindContext&) {}

void check_quiz_screens(const ScreenList&, const KindRegistry&, const std::string&) {}

}  // namespace wg
