#include "platform/sdl/front_end.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/sdl/gpu_device.hpp"
#include "platform/sdl/loop_observer.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "platform/sdl/overlay.hpp"
#include "platform/sdl/rasters_ahead.hpp"
#include "platform/sdl/tick_counter.hpp"
#include "platform/sdl/window_icon.hpp"

namespace wg {

namespace {

WindowPtr open_window(const FrontEndOptions& o) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");
  // A click that brings the window to the front counts as a click too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#ifdef __ANDROID__
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // The back button comes as SDLK_AC_BACK instead of finishing the activity at once; it then
  // acts as the screen's own quit or close button (FrontEndOptions::back_kinds).
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  const Uint32 flags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI;
#else
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
  const WindowSize size = first_window_size(o).value_or(WindowSize{0, 0});
  WindowPtr w(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, flags));
  if (!w) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(w.get(), 320, 200);
  return w;
}

RendererPtr open_renderer(SDL_Window* window) {
#if defined(__linux__) && !defined(__ANDROID__)
  // No graphics device: SDL's software renderer, drawing straight into the window's shared
  // memory, rather than a software OpenGL. SDL_RENDER_DRIVER in the environment still wins.
  if (!gpu_device_present("/dev")) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
#endif
  const Uint32 choices[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                            SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : choices) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return RendererPtr(r);
  }
  throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
}

// Rasters and SDL's scratch surfaces are large and short-lived. glibc raises its threshold for
// giving a block its own mapping each time such a block is freed, after which rasters come from
// the heap and their freed pages stay with the process; with the threshold fixed they go back
// to the system when freed (7 MB of the peak over a tour in a 2560x1600 window).
void keep_large_blocks_apart() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// The blocks below that threshold (small rasters, glyphs, decoded sounds, SDL's scratch copies)
// come from the heap, and glibc hands back only the free space at its top: over a tour the
// freed blocks between live ones stayed resident (3.5 MB of the heap's 9.6 at 4K). Handed
// back once a new screen's first frame is shown, after the time that frame is measured by.
void give_back_free_heap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

std::optional<WindowSize> first_window_size(const FrontEndOptions& o) {
#ifdef __ANDROID__
  (void)o;
  return std::nullopt;
#else
  if (o.window) return *o.window;
  SDL_Rect usable{0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(0, &usable);
  return fit_window(o.width, o.height, usable.w, usable.h);
#endif
}

FrontEnd::FrontEnd(FrontEndOptions options)
    : options_(std::move(options)),
      window_(open_window(options_)),
      renderer_(open_renderer(window_.get())),
      clock_(ticks_per_second()) {
  keep_large_blocks_apart();
  // The same picture as the installed icon; without it the window keeps SDL's.
  set_window_icon(window_.get(), options_.files->open("icon/wordgarden.png").release());
  painter_.emplace(renderer_.get(), *options_.files, *options_.log);
  relayout();
  // Their textures are made now, while the data may still be loading.
  if (options_.ahead)
    while (std::optional<HandedRasters> part = options_.ahead->take())
      painter_->take(std::move(*part));
}

FrontEnd::~FrontEnd() {
  painter_.reset();
  renderer_.reset();
  window_.reset();
}

std::uint64_t FrontEnd::now() const {
  return options_.counter ? options_.counter->now() : SDL_GetPerformanceCounter();
}

std::uint64_t FrontEnd::ticks_per_second() const {
  return options_.counter ? options_.counter->per_second() : SDL_GetPerformanceFrequency();
}

void FrontEnd::relayout() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  box_ = fit_letterbox(options_.width, options_.height, pw, ph);
  mapping_ = {ww > 0 ? static_cast<double>(pw) / ww : 1.0,
              wh > 0 ? static_cast<double>(ph) / wh : 1.0, box_.map};
  dirty_ = true;
}

void FrontEnd::set_paused(bool background, bool minimised) {
  const bool was = background_ || minimised_;
  background_ = background;
  minimised_ = minimised;
  const bool is = background_ || minimised_;
  if (was == is) return;
  if (is) {
    if (options_.sound) options_.sound->pause();
  } else {
    if (options_.sound) options_.sound->resume();
    // Whatever time passed away is not made up for: the logic goes on where it stopped.
    clock_.reset(now());
    pointer_.clear();
    back_ = false;
    dirty_ = true;
  }
}

void FrontEnd::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      running_ = false;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      set_paused(true, minimised_);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      set_paused(false, minimised_);
      return;
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_APP_LOWMEMORY:  // the rasters are made again as they are needed
      painter_->drop_textures();
      dirty_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          relayout();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          dirty_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          set_paused(background_, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          set_paused(background_, false);
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_AC_BACK && !e.key.repeat && !paused()) back_ = true;
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
      // F11 switches between the window and full screen. Escape and every other key do
      // nothing: the children who use the app press them. In a browser the page itself asks
      // for full screen, since a browser grants it only inside the key's own event handler.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        relayout();
      }
#endif
      return;
    default:
      if (!(background_ || minimised_)) pointer_.take(e, mapping_);
      return;
  }
}

void FrontEnd::step(Runtime& rt, bool input) {
  Overlay* overlay = options_.overlay;
  AdService& ads = rt.ads();
  ads.step();
  rt.begin_frame();
  if (options_.observer) options_.observer->on_step(rt);
  // A step slept through fell due before the events that wait came in: they go to a later one.
  if (input) {
    for (const PointerEvent& p : pointer_.drain()) {
      const bool pressed = p.type == PointerEvent::Type::press;
      const bool released = p.type == PointerEvent::Type::release;
      if (overlay && overlay->pointer(p.at, pressed, released)) continue;
      if (pressed)
        rt.press(p.at);
      else if (released)
        rt.release(p.at);
      else
        rt.move(p.at);
    }
    if (back_) {
      back_ = false;
      press_back(rt);
    }
  }
  // The advertising service's answers reach the components here, between handlers.
  for (const auto& map : ads.take_notifications()) rt.notify(map);
  rt.end_frame();
  ++stats_.steps;
  if (rt.ended()) {
    running_ = false;
    return;
  }
  if (opened_) {
    opened_ = false;
    // The new screen's first frame is drawn where it differs from the screen before (the
    // backdrop and what else the two share stay as they are), as told by opened_since_present_.
    opened_since_present_ = true;
    painter_->prewarm(rt, box_);
  }
}

void FrontEnd::press_back(Runtime& rt) {
  const auto& kinds = options_.back_kinds;
  const auto& live = rt.components();
  const auto found = std::find_if(live.begin(), live.end(), [&](const auto& c) {
    return c->alive() && std::find(kinds.begin(), kinds.end(), c->kind().name()) != kinds.end();
  });
  if (found == live.end()) return;
  // Only this component is told, as if tapped: nothing else under its box is. Its handlers may
  // add components, so it is held by itself, not by its place in the list.
  Component& button = **found;
  button.on_press(rt);
  if (button.alive()) button.on_release(rt);
}

std::vector<SDL_Rect> FrontEnd::within_window(const std::vector<SDL_Rect>& rects) const {
  // SDL's X11 back end clips the rectangles it hands to the X server by the window's size alone
  // and mishandles one that starts outside it, while the pixels it sends are those of the
  // surface the renderer drew into; a size that changed in between would make the X server
  // refuse the request and end the app. Each rectangle is cut to both sizes first.
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  const SDL_Rect bounds{0, 0, std::min(pw, ww), std::min(ph, wh)};
  std::vector<SDL_Rect> out;
  out.reserve(rects.size());
  for (const SDL_Rect& r : rects) {
    SDL_Rect cut{};
    if (SDL_IntersectRect(&r, &bounds, &cut)) out.push_back(cut);
  }
  return out;
}

void FrontEnd::draw_if_changed(const Runtime& rt) {
  const bool scene = snapshot_.update(rt);
  const bool overlay = options_.overlay && options_.overlay->changed();
  if (!scene && !overlay && !dirty_ && !opened_since_present_) return;
  const std::uint64_t drawing = now();
  // The software renderer draws into the window's own pixels, which keep the frame before: in
  // motion only what changed is drawn again and handed to the window.
  const std::vector<SDL_Rect>* changed = nullptr;
  if (painter_->software() && !overlay && !dirty_)
    changed = painter_->draw_changes(rt, box_, opened_since_present_);
  else
    painter_->draw(rt, box_);
  if (options_.overlay) {
    if (!changed) {
      options_.overlay->draw(renderer_.get(), box_.map);
    } else {
      for (const SDL_Rect& r : *changed) {
        SDL_RenderSetClipRect(renderer_.get(), &r);
        options_.overlay->draw(renderer_.get(), box_.map);
      }
      SDL_RenderSetClipRect(renderer_.get(), nullptr);
    }
  }
  const std::uint64_t presenting = now();
  if (changed) {
    SDL_RenderFlush(renderer_.get());
    const std::vector<SDL_Rect> shown = within_window(*changed);
    if (!shown.empty())
      SDL_UpdateWindowSurfaceRects(window_.get(), shown.data(), static_cast<int>(shown.size()));
  } else {
    SDL_RenderPresent(renderer_.get());
  }
  dirty_ = false;
  ++stats_.draws;
  if (options_.observer)
    options_.observer->on_present({now(), clock_.last_due(), drawing, presenting, stats_.steps,
                                   scene, opened_since_present_});
  if (opened_since_present_) give_back_free_heap();
  opened_since_present_ = false;
}

void FrontEnd::start(Runtime& rt, std::optional<ScreenId> first) {
  rt_ = &rt;
  running_ = true;
  rt.start(first);
  opened_ = false;
  painter_->prewarm(rt, box_);
  clock_.reset(now());
}

bool FrontEnd::frame() {
  if (!rt_) return false;
  SDL_Event e;
  while (running_ && SDL_PollEvent(&e)) handle(e);
  if (!running_) return false;
  const int planned = slept_;
  slept_ = 0;
  if (paused()) return true;
  // The steps slept through are no stall: they run back to back, all of them, before any
  // input that came meanwhile.
  const int steps = clock_.advance(now(), planned);
  for (int i = 0; i < steps && running_; ++i) {
    const bool slept_through = i < planned;
    step(*rt_, !slept_through);
    if (slept_through) ++stats_.slept_steps;
  }
  if (!running_) return false;
  if (steps > 0 || dirty_) draw_if_changed(*rt_);
  // The sound device rests while nothing plays; a sound started in a step woke it.
  if (options_.sound) options_.sound->rest_if_quiet();
  idle_ahead_ = steps_idle();
  return true;
}

long FrontEnd::steps_idle() const {
  if (!pointer_.empty() || back_ || dirty_) return 0;
  if (options_.overlay && (options_.overlay->changed() || !options_.overlay->at_rest())) return 0;
  long idle = std::min(rt_->frames_idle(), rt_->ads().frames_idle());
  if (options_.observer) idle = std::min(idle, options_.observer->frames_idle());
  return idle;
}

void FrontEnd::wait() {
  // A null event leaves the event in the queue for the next frame() to take.
  const auto sleep = [this](int ms) {
    if (options_.wait_for_event)
      options_.wait_for_event(ms);
    else
      SDL_WaitEventTimeout(nullptr, ms);
  };
  if (paused()) {
    sleep(-1);
    return;
  }
  // Through the steps that do nothing, up to the last of them, once the sound device rests
  // (it is told once a frame until it does). The next step that may do something then runs on
  // time, after a wait of its own.
  const bool sound_rests = !options_.sound || options_.sound->at_rest();
  slept_ = sound_rests ? static_cast<int>(std::min(idle_ahead_, longest_sleep)) : 0;
  const std::uint64_t wait = clock_.ticks_until(now(), std::max(slept_, 1));
  if (wait == 0) return;
  const std::uint64_t frequency = ticks_per_second();
  ++stats_.waits;
  sleep(static_cast<int>((wait * 1000 + frequency - 1) / frequency));
}

int FrontEnd::run(Runtime& rt, std::optional<ScreenId> first) {
  start(rt, first);
  while (frame()) wait();
  return 0;
}

}  // namespace wg
