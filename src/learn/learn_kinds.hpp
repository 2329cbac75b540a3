#pragma once

#include "content/learn_content.hpp"
#include "content/learn_tables.hpp"
#include "runtime/kind_registry.hpp"

namespace wg {

// word_card:WORD, spell_button, letter_tile:LETTER and word_speaker:CATEGORY.
// The tables are filled in after the screen data is read; the factories read them only when
// a screen opens.
void define_learn_kinds(KindRegistry& kinds, const LearnContent& learn, const LearnTables& tables);

}  // namespace wg
