// The page's test trace of sounds: writes "wg sound NAME PRIORITY" for every sound the
// components play, then plays it on the wrapped player. The line is written whether or not the
// browser lets the page make sound yet.
#pragma once

#include <ostream>

#include "runtime/platform.hpp"

namespace wg {

class TracedSound : public SoundPlayer {
 public:
  // Both must outlive this.
  TracedSound(SoundPlayer& player, std::ostream& out) : player_(player), out_(out) {}

  void play(std::string_view name, int priority) override;
  void stop_all() override { player_.stop_all(); }

 private:
  SoundPlayer& player_;
  std::ostream& out_;
};

}  // namespace wg
