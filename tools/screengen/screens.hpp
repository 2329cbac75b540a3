// The screens of each group, placed from the content.
#pragma once

#include "ad_placement.hpp"
#include "builder.hpp"
#include "content/learn_content.hpp"
#include "content/menus.hpp"

namespace wg::gen {

void add_intro(Builder& b, const Menus& menus);
void add_menus(Builder& b, const Menus& menus);
void add_learn_screens(Builder& b, const LearnContent& learn);
// The quiz screens of both tracks from content/quiz/*.json of `files`, with their looks.
void add_quiz_screens(Builder& b, const Files& files, const LearnContent& learn);

// The quiz looks (quiz_looks.cpp): pieces, slots (with a faint letter outline where
// `outlines[track]`), filled letters; the advances show nothing.
struct QuizSizes {
  double slot;   // square, origin at the centre
  double piece;  // square, origin at the centre
};
QuizSizes add_quiz_looks(Builder& b, const bool (&outlines)[2]);

}  // namespace wg::gen
