// The first screen's rasters, made on a thread of their own while the main thread opens the
// window, its renderer, icon and font: the loader tells the screen as soon as it has read it,
// the main thread the letterbox the window is to have, and the thread makes what the painter's
// first prewarm would make (ScreenPainter::rasterise_ahead), for the painter to take. Where the
// thread cannot be started or fails, or either is never told, there is nothing to take and the
// painter makes the rasters itself; a raster for another size is dropped unused.
#pragma once

#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/screen_painter.hpp"
#include "runtime/screen.hpp"

namespace wg {

class RastersAhead {
 public:
  // `files` must outlive this. Starts the thread, which waits to be told.
  explicit RastersAhead(const SdlFiles& files);
  ~RastersAhead();  // finish()
  RastersAhead(const RastersAhead&) = delete;
  RastersAhead& operator=(const RastersAhead&) = delete;

  // The screen, its components as placed; its pictures are copied. Safe on any thread; only
  // the first telling of each counts.
  void tell_screen(const Screen& screen);
  void tell_letterbox(const Letterbox& box);
  // The load has ended: a screen not told by now never will be, and take() does not wait for
  // it.
  void tell_no_screen();
  // Waits for the next part of the rasters (the shapes, then the pictures) and hands it over;
  // none when every part has been taken or failed. A letterbox not told by now is not waited
  // for.
  std::optional<HandedRasters> take();
  // Tells the thread that nothing more is coming, and waits for it to end.
  void finish();
  // Whether the thread was started.
  bool started() const { return !made_.empty(); }

 private:
  struct Shown {
    std::vector<Picture> pictures;  // one copy for each placed component with a picture
    std::vector<Placed> placed;     // pointing into `pictures`
  };

  std::mutex told_;
  bool screen_told_ = false, box_told_ = false;
  std::promise<Shown> screen_;
  std::promise<Letterbox> box_;
  std::vector<std::future<HandedRasters>> made_;
  std::size_t taken_ = 0;
};

}  // namespace wg
