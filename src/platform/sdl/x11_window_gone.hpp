// The window closed from outside on X11: the X server destroying it (`xdotool windowclose`) or
// dropping the app's connection (xkill, `xdotool windowkill`). Xlib's own handlers print the
// error ("BadWindow", "X connection broken") and end the process with 1; the app ends instead
// as when its window is closed, with 0 and no message.
#pragma once

namespace wg {

// Installs Xlib's error handlers for the whole process. Called before SDL_Init, so that SDL's
// own handler passes every error on to them and puts them back, not Xlib's, when it quits.
void end_cleanly_when_the_window_goes();

}  // namespace wg
