#include "platform/sdl/x11_window_gone.hpp"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <X11/Xlib.h>

#include <cstdlib>
#endif

namespace wg {

#if defined(__linux__) && !defined(__ANDROID__)

namespace {

// Xlib's handlers are plain functions without context: what they need is kept here, for the
// process's one window. Xlib's own handler still takes every other error.
XErrorHandler handler_before = nullptr;
bool window_gone = false;

int on_error(Display* display, XErrorEvent* e) {
  // The window, or what is drawn into it, no longer exists: it was destroyed from outside (the
  // app destroys its window only at its end). The loop ends as for a closed window, and the
  // requests still on their way for it fail quietly.
  if (e->error_code == BadWindow || e->error_code == BadDrawable) {
    if (!window_gone) {
      window_gone = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return 0;
  }
  return handler_before ? handler_before(display, e) : 0;
}

// The connection is gone, and every window with it; Xlib ends the process once this returns,
// so the app ends here, as after a close.
int on_connection_lost(Display*) {
  std::_Exit(0);
}

}  // namespace

void end_cleanly_when_the_window_goes() {
  handler_before = XSetErrorHandler(on_error);
  XSetIOErrorHandler(on_connection_lost);
}

#else

void end_cleanly_when_the_window_goes() {}

#endif

}  // namespace wg
