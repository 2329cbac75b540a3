// The monkey: drives the app's real components, screen data and frame loop with seeded random
// presses, moves, drags, releases and taps, mostly aimed at the components' boxes, jumps to
// random screens, sits still so that sequences can finish, and sends random advert
// notifications. After every frame the invariant checker looks at what happened.
#pragma once

#include <deque>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>

#include "app/app_data.hpp"
#include "app_random.hpp"
#include "invariant_checker.hpp"
#include "line_sink.hpp"
#include "runtime/geometry.hpp"

namespace wg::monkey {

class Monkey {
 public:
  // With `echo`, every action and every trace line goes there too, each after the frame.
  Monkey(AppData& data, unsigned long seed, std::ostream* echo = nullptr);
  ~Monkey();

  // Runs `frames` frames or up to the first violation. Returns 0 after a clean run (with a
  // summary on `out`), or 1 after describing the violation and the command line that replays
  // it (`replay`: further arguments of that line) on `err`.
  int run(long frames, std::ostream& out, std::ostream& err, const std::string& replay = "");

 private:
  struct Session;
  // active: anything anywhere; idle: no pointer events; poke: taps on the reveal's members
  // while they grow; solve: pieces dragged to the slots of their letters.
  enum class Mode { active, idle, poke, solve };
  struct Drag {
    bool on = false;
    Point from, to;
    int step = 0, steps = 0;
    std::string slot_prefix;  // the slots a dragged piece belongs on
  };

  void boot();
  void step();
  void next_mode();
  void on_new_screen();
  void act();
  void poke();
  void solve();
  void drag_on();
  void start_drag(double piece_chance, double slot_chance, long most_steps);

  void press(Point p);
  void move(Point p);
  void release(Point p);
  void note(const std::string& what);

  bool chance(double p);
  long between(long lo, long hi);
  double real(double lo, double hi);
  ScreenId pick_screen();
  Point anywhere();
  Point in_box(const Box& b);
  Point aim();
  const Component* pick_component(std::string_view family_prefix);

  AppData& data_;
  unsigned long seed_;
  std::ostream* echo_;
  std::mt19937_64 rng_;
  AppRandom app_random_;
  InvariantChecker checker_;
  LineSink sink_;
  std::ostream trace_out_;
  std::unique_ptr<Session> session_;

  long frame_ = 0;
  long seen_opens_ = 0;
  Mode mode_ = Mode::active;
  long mode_left_ = 0;
  bool start_jump_ = false;
  bool change_jump_ = false;
  Drag drag_;
  std::deque<std::string> history_;  // the latest actions, for the report of a violation
};

}  // namespace wg::monkey
