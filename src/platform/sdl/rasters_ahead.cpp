#include "platform/sdl/rasters_ahead.hpp"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "runtime/kind.hpp"

namespace wg {

namespace {

// On few cores the calling thread gives way to the main thread and the loader, which it would
// otherwise slow: it takes what they leave, and a whole core once the main thread waits for it
// (on two cores the first present came 1 to 2 ms sooner at niceness 10 than at 0). Not the
// idle policy: other programs' threads would then hold it back too.
void give_way() {
#ifdef __linux__
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

}  // namespace

RastersAhead::RastersAhead(const SdlFiles& files) {
  const std::shared_future<Shown> screen = screen_.get_future().share();
  const std::shared_future<Letterbox> box = box_.get_future().share();
  // The shapes on one thread, the pictures (the intro's SVG, the longest to make) on another.
  try {
    for (const RastersOf which : {RastersOf::shapes, RastersOf::images}) {
      made_.push_back(std::async(std::launch::async, [&files, screen, box, which] {
        give_way();
        const Shown& shown = screen.get();
        return ScreenPainter::rasterise_ahead(shown.placed, box.get(), files, which);
      }));
    }
  } catch (const std::system_error&) {
    // No thread to be had: the painter makes the rest on the main thread.
  }
}

RastersAhead::~RastersAhead() {
  finish();
}

void RastersAhead::tell_screen(const Screen& screen) {
  const std::lock_guard lock(told_);
  if (screen_told_) return;
  screen_told_ = true;
  try {
    Shown shown;
    shown.pictures.reserve(screen.placements.size());
    for (const Placement& p : screen.placements) {
      if (!p.kind || !p.kind->has_picture()) continue;
      shown.pictures.push_back(p.kind->picture());
      shown.placed.push_back(
          {&shown.pictures.back(), p.x, p.y, p.xscale, p.yscale, &shown.pictures.back()});
    }
    screen_.set_value(std::move(shown));
  } catch (const std::exception&) {
    screen_.set_exception(std::current_exception());
  }
}

void RastersAhead::tell_no_screen() {
  const std::lock_guard lock(told_);
  if (screen_told_) return;
  screen_told_ = true;
  screen_.set_exception(std::make_exception_ptr(std::runtime_error("no screen")));
}

void RastersAhead::tell_letterbox(const Letterbox& box) {
  const std::lock_guard lock(told_);
  if (box_told_) return;
  box_told_ = true;
  box_.set_value(box);
}

std::optional<HandedRasters> RastersAhead::take() {
  {
    const std::lock_guard lock(told_);
    if (!box_told_) box_.set_exception(std::make_exception_ptr(std::runtime_error("no window")));
    box_told_ = true;
  }
  while (taken_ < made_.size()) {
    try {
      return made_[taken_++].get();
    } catch (const std::exception&) {
      // Never told, or out of memory: the painter makes them itself.
    }
  }
  return std::nullopt;
}

void RastersAhead::finish() {
  {
    const std::lock_guard lock(told_);
    const auto none = [] { return std::make_exception_ptr(std::runtime_error("not told")); };
    if (!screen_told_) screen_.set_exception(none());
    if (!box_told_) box_.set_exception(none());
    screen_told_ = box_told_ = true;
  }
  for (auto& made : made_)
    if (made.valid()) made.wait();
}

}  // namespace wg
