// libwg_phases.so: the start-up phases of any SDL program, timed from inside without changing
// it. Preloaded (LD_PRELOAD), it wraps the calls that mark each phase (main, SDL_Init, the
// audio and window set-up, the rasters and the font, the first present) and, when the first
// present returns (or the program ends before one), writes one line of milliseconds since
// exec to the file FLOOR_PHASES_OUT:
//   NAME=MS ... for each mark reached, and count_NAME=N / sum_NAME=MS for repeated calls.
// FLOOR_T0_NS is the wall clock (ns) just before the exec (bench/floor_phases.sh sets it).
// Both may be left unset when only the marks in a system call trace are wanted (below).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

enum Mark : std::size_t {
  preload,
  main_entered,
  loader_thread,
  menus_open,
  screens_open,
  image_checks,
  sound_checks,
  sdl_init_begin,
  sdl_init_end,
  audio_begin,
  audio_end,
  data_ready,
  trim_end,
  window_begin,
  window_end,
  renderer_end,
  icon_end,
  font_end,
  present_begin,
  present_end,
  mark_count
};
constexpr std::array<const char*, mark_count> mark_names = {
    "preload",      "main",         "loader_thread",  "menus_open",    "screens_open",
    "image_checks", "sound_checks", "sdl_init_begin", "sdl_init_end",  "audio_begin",
    "audio_end",    "data_ready",   "trim_end",       "window_begin",  "window_end",
    "renderer_end", "icon_end",     "font_end",       "present_begin", "present_end"};

enum Sum : std::size_t { files_opened, files_before_data, images, sum_count };
constexpr std::array<const char*, sum_count> sum_names = {"files", "files_before_data",
                                                          "images_before_present"};

// Everything the wrappers record, in one place for the process's lifetime: a preloaded
// library has no caller to hand it to.
struct Record {
  std::array<std::atomic<long long>, mark_count> marks{};
  std::array<std::atomic<long long>, sum_count> counts{};
  std::array<std::atomic<long long>, sum_count> sums_ns{};
  std::atomic<bool> written{false};
};

Record& record() {
  static Record r;
  return r;
}

// With FLOOR_PHASES_STRACE set, each mark is also a system call that fails harmlessly,
// access("/@NAME"), so that a trace of the system calls shows where each phase begins.
void mark(Mark m) {
  long long unset = 0;
  if (record().marks[m].compare_exchange_strong(unset, now_ns()) &&
      std::getenv("FLOOR_PHASES_STRACE")) {
    char path[64];
    std::snprintf(path, sizeof path, "/@%s", mark_names[m]);
    access(path, F_OK);
  }
}

bool reached(Mark m) {
  return record().marks[m].load() != 0;
}

void add(Sum s, long long ns) {
  record().counts[s] += 1;
  record().sums_ns[s] += ns;
}

void write_record() {
  if (record().written.exchange(true)) return;
  const char* out = std::getenv("FLOOR_PHASES_OUT");
  const char* t0_text = std::getenv("FLOOR_T0_NS");
  if (!out || !t0_text) return;
  const long long t0 = std::atoll(t0_text);
  FILE* f = std::fopen(out, "a");
  if (!f) return;
  for (std::size_t i = 0; i < mark_count; ++i) {
    const long long t = record().marks[i].load();
    if (t) std::fprintf(f, "%s=%.2f ", mark_names[i], static_cast<double>(t - t0) / 1e6);
  }
  for (std::size_t i = 0; i < sum_count; ++i)
    std::fprintf(f, "count_%s=%lld sum_%s=%.2f ", sum_names[i], record().counts[i].load(),
                 sum_names[i], static_cast<double>(record().sums_ns[i].load()) / 1e6);
  std::fprintf(f, "\n");
  std::fclose(f);
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void on_load() {
  mark(preload);
}

// A program that ends before it presents anything still gets its line.
__attribute__((destructor)) void on_unload() {
  write_record();
}

using Main = int (*)(int, char**, char**);
Main real_main = nullptr;

int timed_main(int argc, char** argv, char** env) {
  mark(main_entered);
  return real_main(argc, argv, env);
}

}  // namespace

extern "C" {

int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtld_fini)(), void* stack_end) {
  using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
  real_main = main;
  return next<Start>("__libc_start_main")(timed_main, argc, argv, init, fini, rtld_fini, stack_end);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                   void* arg) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  if (reached(main_entered) && !reached(sdl_init_begin)) mark(loader_thread);
  return next<Create>("pthread_create")(thread, attr, start, arg);
}

int SDL_Init(Uint32 flags) {
  mark(sdl_init_begin);
  const int r = next<int (*)(Uint32)>("SDL_Init")(flags);
  mark(sdl_init_end);
  return r;
}

int SDL_InitSubSystem(Uint32 flags) {
  if (flags & SDL_INIT_AUDIO) mark(audio_begin);
  return next<int (*)(Uint32)>("SDL_InitSubSystem")(flags);
}

int Mix_OpenAudioDevice(int rate, Uint16 format, int channels, int chunk, const char* device,
                        int changes) {
  using Open = int (*)(int, Uint16, int, int, const char*, int);
  const int r = next<Open>("Mix_OpenAudioDevice")(rate, format, channels, chunk, device, changes);
  mark(audio_end);
  return r;
}

int malloc_trim(size_t pad) {
  mark(data_ready);
  const int r = next<int (*)(size_t)>("malloc_trim")(pad);
  mark(trim_end);
  return r;
}

// The loader's steps, known by the first file each opens: the menus (its first), the screen
// data (its last JSON), a picture (the image checks, once the screen data is parsed) and a
// sound's size (the sound checks, which stat).
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
  if (!reached(window_begin)) {
    const std::string_view f(file);
    if (f.ends_with("content/menus.json")) mark(menus_open);
    if (f.ends_with("/screens.json")) mark(screens_open);
    if (f.find("/pictures/") != std::string_view::npos) mark(image_checks);
  }
  const long long t = now_ns();
  SDL_RWops* r = next<SDL_RWops* (*)(const char*, const char*)>("SDL_RWFromFile")(file, mode);
  add(files_opened, now_ns() - t);
  if (!reached(window_begin)) add(files_before_data, now_ns() - t);
  return r;
}

int stat(const char* path, struct stat* st) {
  if (!reached(window_begin) && std::strstr(path, "/sounds/")) mark(sound_checks);
  return next<int (*)(const char*, struct stat*)>("stat")(path, st);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  using Create = SDL_Window* (*)(const char*, int, int, int, int, Uint32);
  mark(window_begin);
  SDL_Window* r = next<Create>("SDL_CreateWindow")(title, x, y, w, h, flags);
  mark(window_end);
  return r;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  using Create = SDL_Renderer* (*)(SDL_Window*, int, Uint32);
  SDL_Renderer* r = next<Create>("SDL_CreateRenderer")(window, index, flags);
  if (r) mark(renderer_end);
  return r;
}

void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
  next<void (*)(SDL_Window*, SDL_Surface*)>("SDL_SetWindowIcon")(window, icon);
  mark(icon_end);
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
  const long long t = now_ns();
  SDL_Surface* r =
      next<SDL_Surface* (*)(SDL_RWops*, int, int)>("IMG_LoadSizedSVG_RW")(src, width, height);
  if (!reached(present_begin)) add(images, now_ns() - t);
  return r;
}

SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
  const long long t = now_ns();
  SDL_Surface* r = next<SDL_Surface* (*)(SDL_RWops*, int)>("IMG_Load_RW")(src, freesrc);
  if (!reached(present_begin)) add(images, now_ns() - t);
  return r;
}

TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int size) {
  TTF_Font* r = next<TTF_Font* (*)(SDL_RWops*, int, int)>("TTF_OpenFontRW")(src, freesrc, size);
  mark(font_end);
  return r;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  mark(present_begin);
  next<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
  mark(present_end);
  write_record();
}

}  // extern "C"
