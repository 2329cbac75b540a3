#include "platform/sdl/library_messages.hpp"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define WG_LIBRARY_MESSAGES 1
#include <dlfcn.h>
#endif

#include <cstdarg>
#include <cstring>

namespace wg {

#ifdef WG_LIBRARY_MESSAGES
namespace {

// ALSA's snd_lib_error_handler_t: file, line, function, error number, printf format.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

// libwayland's wl_log_func_t: printf format and its arguments.
using LogHandler = void (*)(const char*, va_list);
using SetLogHandler = void (*)(LogHandler);

void log_nothing(const char*, va_list) {}

}  // namespace
#endif

void drop_alsa_messages() {
#ifdef WG_LIBRARY_MESSAGES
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

void drop_wayland_messages(const char* runtime_dir) {
#ifdef WG_LIBRARY_MESSAGES
  if (runtime_dir && runtime_dir[0] == '/') return;
  // The name SDL loads it by, so that both hold one copy.
  void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!wayland) return;
  if (auto set = reinterpret_cast<SetLogHandler>(dlsym(wayland, "wl_log_set_handler_client")))
    set(&log_nothing);
  else
    dlclose(wayland);
#else
  static_cast<void>(runtime_dir);
#endif
}

}  // namespace wg
