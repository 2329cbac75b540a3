// The base of the reveal family (letter tiles and word speakers): members start at scale 0
// and grow one after another, in component order, to the screen's target scale `s`. There is
// no coordinator: every member runs the same step on its own copy of the sequence's state and
// looks at the member it regards as the one growing now.
#pragma once

#include "content/learn_tables.hpp"
#include "runtime/component.hpp"

namespace wg {

class spell_button : public Component {
 public:
  spell_button(const Kind& kind, const Kind& family, const LearnTables& tables)
      : Component(kind), family_(family), tables_(tables) {}
  void on_create(Runtime& rt) override;
  void on_frame(Runtime& rt) override;
  // Busy while the sequence runs; once this member has seen it end, the growth step only
  // reads the screen's target scale again.
  long frames_idle(const Runtime&) const override { return run ? 0 : idle_for_ever; }

  double growth = 0.015;
  bool run = true;
  int v = 0;
  Component* instf = nullptr;
  double s = 1;
  // Set once growth has brought this member to `s`. From then on the growth step leaves its
  // scales alone, so that a wiggle that began while it grew can stretch and settle freely.
  bool grown = false;

 private:
  const Kind& family_;
  const LearnTables& tables_;
};

}  // namespace wg
