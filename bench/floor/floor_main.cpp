// wordgarden-floor: the least a start of the app can cost, for bench/floor.sh to measure the
// app against. It links the same SDL libraries (SDL2, SDL2_mixer, SDL2_image, SDL2_ttf), opens
// the display, the audio device, the window and its renderer as the app does, in the app's
// order and with its sizes, flags and driver choice, then draws one frame of two colours (so
// that bench/watch/first_picture sees a picture), presents it and waits for events until the
// window is closed. It loads no data, no font and no picture.
//
// With WORDGARDEN_BENCH=1 it prints, as the app's benchmark mode does, on standard error:
//   wordgarden-bench first-frame unix_ns=N           when the frame has been presented
//   wordgarden-floor image=V ttf=V mixer=V           the versions loaded
// (asking SDL_image and SDL_ttf their versions also keeps the linker from dropping them).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/gpu_device.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/mixer_sound_player.hpp"

namespace {

// The app's design space (assets/screens.json, "design") and its sound set-up.
constexpr double design_w = 1600;
constexpr double design_h = 1000;
constexpr int voice_count = wg::MixerSoundPlayer::voice_count;
constexpr int buffer_frames = wg::MixerSoundPlayer::buffer_frames;

void open_audio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // the app runs silently then too
  Mix_Init(MIX_INIT_OGG);
  for (int rate : {48000, 44100}) {
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, buffer_frames, nullptr, 0) == 0) {
      Mix_AllocateChannels(voice_count);
      return;
    }
  }
}

SDL_Window* open_window() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_Rect usable{0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(0, &usable);
  const wg::WindowSize size = wg::fit_window(design_w, design_h, usable.w, usable.h);
  SDL_Window* w =
      SDL_CreateWindow("Word Garden floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                       size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w) SDL_SetWindowMinimumSize(w, 320, 200);
  return w;
}

SDL_Renderer* open_renderer(SDL_Window* window) {
  if (!wg::gpu_device_present("/dev")) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const Uint32 choices[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                            SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : choices) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
  }
  return nullptr;
}

// A sky over a band of grass, the whole window covered: two colours on every strip that
// first_picture reads.
void draw(SDL_Renderer* r) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  SDL_SetRenderDrawColor(r, 0xcf, 0xe8, 0xff, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, 0x6c, 0xc0, 0x4a, 255);
  const SDL_Rect grass{0, h * 3 / 5, w, h - h * 3 / 5};
  SDL_RenderFillRect(r, &grass);
  SDL_RenderPresent(r);
}

long long unix_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int, char**) {
  // As the app does before SDL starts: no compose table for X's input method.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  const char* bench = std::getenv("WORDGARDEN_BENCH");
  const bool report = bench && std::strcmp(bench, "1") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "wordgarden-floor: no display (%s)\n", SDL_GetError());
    return 1;
  }
  open_audio();
  SDL_Window* window = open_window();
  SDL_Renderer* renderer = window ? open_renderer(window) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "wordgarden-floor: no window to draw in (%s)\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  draw(renderer);
  if (report) {
    std::fprintf(stderr, "wordgarden-bench first-frame unix_ns=%lld\n", unix_ns());
    const SDL_version* image = IMG_Linked_Version();
    const SDL_version* ttf = TTF_Linked_Version();
    const SDL_version* mixer = Mix_Linked_Version();
    std::fprintf(stderr, "wordgarden-floor image=%d.%d.%d ttf=%d.%d.%d mixer=%d.%d.%d\n",
                 image->major, image->minor, image->patch, ttf->major, ttf->minor, ttf->patch,
                 mixer->major, mixer->minor, mixer->patch);
  }
  for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      draw(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
  return 0;
}
