// Sound costs on SDL's dummy audio driver: a play that decodes its clip (a cache miss) and one
// that does not, each with the conversion of the clip to the device's form, and that
// conversion alone; the refusal of a clip too long for the cache (read from its header, made by
// sox if it is installed), and how soon a sound is mixed after its play, with the device at
// rest and awake.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/clip_decoder.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "runtime/platform.hpp"

namespace {

struct NullLog : wg::Log {
  void line(std::string_view) override {}
};

struct Sound {
  Sound() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(0);
  }
  NullLog log;
  wg::SdlFiles files{WG_SOURCE_ASSETS};
};

Sound& sound() {
  static Sound s;
  return s;
}

// Two of the app's longest words, played in turn on a cache that holds only one of them (36 and
// 37 kB at 16 kHz mono).
void BM_PlayDecodingTheClip(benchmark::State& state) {
  const char* clips[] = {"snd_skateboard", "snd_garbage_truck"};
  wg::MixerSoundPlayer player(sound().files, sound().log, 50000);
  int i = 0;
  for (auto _ : state) {
    player.play(clips[i++ % 2], 0);
    state.PauseTiming();
    player.stop_all();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(player.cached_clips()) + " clip held");
}
BENCHMARK(BM_PlayDecodingTheClip)->Unit(benchmark::kMillisecond);

void BM_PlayFromTheCache(benchmark::State& state) {
  wg::MixerSoundPlayer player(sound().files, sound().log);
  for (auto _ : state) {
    player.play("snd_skateboard", 0);
    state.PauseTiming();
    player.stop_all();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayFromTheCache)->Unit(benchmark::kMicrosecond);

// The part of every play that makes the device's form of the clip: 1.12 s of 16 kHz mono to
// the device's 48 kHz stereo (215 kB).
void BM_ConvertForTheDevice(benchmark::State& state) {
  wg::MixerSoundPlayer player(sound().files, sound().log);
  const wg::PcmFormat device{player.frequency(), AUDIO_S16SYS, 2};
  std::string why;
  const wg::RwPtr rw = sound().files.open("sounds/snd_skateboard.ogg");
  const std::optional<wg::Pcm> clip = wg::decode_clip(
      rw.get(), device,
      [](const wg::PcmFormat&, std::uint64_t, bool, std::string&) { return true; }, why);
  if (!clip) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::optional<wg::DeviceCopy> converted = wg::convert(*clip, device, why);
    bytes = converted ? converted->bytes : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.SetLabel(std::to_string(clip->bytes) + " bytes to " + std::to_string(bytes));
}
BENCHMARK(BM_ConvertForTheDevice)->Unit(benchmark::kMicrosecond);

// Ten minutes of Ogg Vorbis, 115 MB decoded: refused from its header, each time by a new player
// (a player says no to a clip once, then remembers).
void BM_RefuseATenMinuteClip(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wg-sound-bench";
  std::filesystem::create_directories(dir / "sounds");
  const std::string sox = "sox -n -r 8000 -c 1 -C -1 '" + (dir / "sounds/long.ogg").string() +
                          "' synth 600 sine 440 vol 0.1 2>/dev/null";
  if (std::system(sox.c_str()) != 0) {
    state.SkipWithError("needs sox");
    return;
  }
  const wg::SdlFiles files(dir);
  std::optional<wg::MixerSoundPlayer> player;
  for (auto _ : state) {
    state.PauseTiming();
    player.reset();
    player.emplace(files, sound().log);
    state.ResumeTiming();
    player->play("long", 0);
    benchmark::DoNotOptimize(player->cached_bytes());
  }
  state.SetLabel(std::to_string(player->cached_bytes()) + " bytes held");
  player.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RefuseATenMinuteClip)->Unit(benchmark::kMillisecond)->Iterations(20);

// From play() to the end of the first mix that holds the sound: with the device at rest, the
// audio thread is waiting at its next mix; awake, the sound waits for the next buffer.
std::atomic<bool> armed{false};
std::atomic<std::int64_t> mixed_at{0};
std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
void mark(int, void*, int, void*) {
  if (armed.exchange(false)) mixed_at = now_ns();
}

void BM_PlayToMix(benchmark::State& state) {
  const bool at_rest = state.range(0) == 1;
  wg::MixerSoundPlayer player(sound().files, sound().log);
  Mix_RegisterEffect(MIX_CHANNEL_POST, &mark, nullptr, nullptr);
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 400 && player.rest()->resting() != at_rest; ++i) {
      if (at_rest) player.rest_if_quiet();
      SDL_Delay(at_rest ? 5 : 1);
    }
    // Settled (the audio thread has reached the device's lock), then anywhere in a buffer.
    SDL_Delay(20 + static_cast<Uint32>(n++ % 11));
    mixed_at = 0;
    const std::int64_t t0 = now_ns();
    armed = true;
    player.play("snd_alphabet_a", 0);
    while (mixed_at == 0) SDL_Delay(0);
    state.SetIterationTime(static_cast<double>(mixed_at - t0) / 1e9);
    player.stop_all();
  }
  Mix_UnregisterEffect(MIX_CHANNEL_POST, &mark);
  state.SetLabel(at_rest ? "device at rest" : "device awake");
}
BENCHMARK(BM_PlayToMix)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
