#pragma once

#include "app/kind_context.hpp"

namespace wg {

// word_card:WORD, spell_button, letter_tile:LETTER and word_speaker:CATEGORY.
void define_learn_kinds(const KindContext& ctx);

}  // namespace wg
