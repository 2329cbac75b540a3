// ALSA prints its own lines on standard error when it cannot open a device (with no sound
// card and no sound server, a dozen lines per try, before SDL reports the failure). The app
// says itself, in one line, that it runs silently, so ALSA's lines are dropped.
#pragma once

namespace wg {

// Where SDL chose its ALSA driver (and so has loaded ALSA's library), sets ALSA's error
// handler to one that prints nothing. Call after SDL's audio has started and before a device
// is opened; does nothing for any other driver or where ALSA's library is not loaded.
void drop_alsa_messages();

}  // namespace wg
