// The buttons that click and wiggle once when released over, and act only in the frame in
// which their wiggle has settled back to natural size.
#pragma once

#include <string>

#include "runtime/component.hpp"
#include "widgets/wiggle_animation.hpp"

namespace wg {

class wiggle_button : public Component {
 public:
  explicit wiggle_button(const Kind& kind)
      : Component(kind), anim(wiggle_animation::mode::count_down, 1) {}
  void on_release(Runtime& rt) override;
  void on_frame(Runtime& rt) override;
  // Still until released over: only a wiggle moves it, and only its settling acts.
  long frames_idle(const Runtime&) const override { return anim.wiggle ? 0 : idle_for_ever; }

  wiggle_animation anim;

 protected:
  // What the button does once its wiggle has settled.
  virtual void act(Runtime& rt) = 0;
};

// Ends the app on the main menu, goes up to the learn menu from the animals menu, and to the
// main menu from anywhere else. The screen is tested when the wiggle settles.
class quit_button : public wiggle_button {
 public:
  using wiggle_button::wiggle_button;

 protected:
  void act(Runtime& rt) override;
};

// Opens the app's store page; the screen stays open.
class rate_button : public wiggle_button {
 public:
  rate_button(const Kind& kind, std::string url) : wiggle_button(kind), url_(std::move(url)) {}

 protected:
  void act(Runtime& rt) override;

 private:
  std::string url_;
};

// Changes to a named screen: the close buttons of quiz, learn and animal screens.
class close_button : public wiggle_button {
 public:
  close_button(const Kind& kind, std::string target)
      : wiggle_button(kind), target_(std::move(target)) {}

 protected:
  void act(Runtime& rt) override;

 private:
  std::string target_;
};

class quiz_close_button : public close_button {
 public:
  explicit quiz_close_button(const Kind& kind) : close_button(kind, "rm_quiz_menu") {}
};

class learn_close_button : public close_button {
 public:
  explicit learn_close_button(const Kind& kind) : close_button(kind, "rm_learn_menu") {}
};

class animals_close_button : public close_button {
 public:
  explicit animals_close_button(const Kind& kind) : close_button(kind, "rm_animals_menu") {}
};

class previous_button : public wiggle_button {
 public:
  using wiggle_button::wiggle_button;

 protected:
  void act(Runtime& rt) override;
};

class next_button : public wiggle_button {
 public:
  using wiggle_button::wiggle_button;

 protected:
  void act(Runtime& rt) override;
};

}  // namespace wg
