// Libraries that SDL loads print lines of their own on standard error where the app says the
// same in one line: ALSA when it cannot open a device (with no sound card and no sound server,
// a dozen lines per try, before SDL reports the failure), libwayland when it looks for a
// display without a runtime folder ("XDG_RUNTIME_DIR is invalid or not set", before the app
// says there is no display). Their lines are dropped.
#pragma once

namespace wg {

// Where SDL chose its ALSA driver (and so has loaded ALSA's library), sets ALSA's error
// handler to one that prints nothing. Call after SDL's audio has started and before a device
// is opened; does nothing for any other driver or where ALSA's library is not loaded.
void drop_alsa_messages();

// Where `runtime_dir` (XDG_RUNTIME_DIR) is not set to a folder, loads libwayland's client
// library, which SDL's video start-up then loads too, and sets its log handler to one that
// prints nothing: without that folder it can reach no display and says so. Call before
// SDL_Init; the library stays loaded. Does nothing where the folder is set.
void drop_wayland_messages(const char* runtime_dir);

}  // namespace wg
