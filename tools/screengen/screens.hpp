// The screens of each group, placed from the content.
#pragma once

#include "builder.hpp"
#include "learn/learn_content.hpp"
#include "screens/menus.hpp"

namespace wg::gen {

void add_intro(Builder& b, const Menus& menus);
void add_menus(Builder& b, const Menus& menus);
void add_learn_screens(Builder& b, const LearnContent& learn);
void add_quiz_screens(Builder& b);

}  // namespace wg::gen
