#pragma once

#include <string>

#include "runtime/kind_registry.hpp"
#include "runtime/screen.hpp"

namespace wg {

// quiz_piece:TRACK:LETTER, quiz_slot:TRACK:LETTER:COPY, filled_letter:LETTER, quiz_advance:TRACK.
void define_quiz_kinds(KindRegistry& kinds);

// Checks the quiz screens of the loaded screen data; throws LoadError naming file and screen.
void check_quiz_screens(const ScreenList& screens, const KindRegistry& kinds,
                        const std::string& file);

}  // namespace wg
