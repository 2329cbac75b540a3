// The app as a program: the runtime in an SDL window with real sound. It takes no command
// line; the assets folder is $WORDGARDEN_ASSETS or found beside the executable.
#pragma once

namespace wg {

class AppProbe;

// Returns the exit status. `probe` may be null (the shipped app).
int app_main(AppProbe* probe);

}  // namespace wg
