#include "platform/sdl/alsa_messages.hpp"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define WG_ALSA_MESSAGES 1
#include <dlfcn.h>
#endif

#include <cstring>

namespace wg {

#ifdef WG_ALSA_MESSAGES
namespace {

// ALSA's snd_lib_error_handler_t: file, line, function, error number, printf format.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace
#endif

void drop_alsa_messages() {
#ifdef WG_ALSA_MESSAGES
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "alsa") != 0) return;
  // The library SDL loaded, not another copy: RTLD_NOLOAD finds it or gives nothing.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&say_nothing);
  dlclose(alsa);  // SDL holds it still
#endif
}

}  // namespace wg
