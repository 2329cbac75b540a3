// Logic costs: loading all data, one frame on the busiest screens, a screen change.
// Prints the process's peak resident memory at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <iostream>
#include <ostream>
#include <vector>

#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "content/picture_file.hpp"
#include "content/sound_file.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#ifdef WG_BENCH_SDL_FILES
#include "platform/sdl/sdl_files.hpp"
#endif
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace {

const wg::FolderFiles& source_files() {
  static const wg::FolderFiles files(WG_SOURCE_ASSETS);
  return files;
}

wg::AppData& data() {
  static auto d = wg::AppData::load(source_files());
  return *d;
}

// The recording platform writing into a stream that drops everything.
struct Headless {
  std::ostream sink{nullptr};
  wg::Trace trace{sink};
  wg::RecordingSound sound{trace};
  wg::RecordingUrls urls{trace};
  wg::RecordingLog log{trace};
  wg::RecordingAds ads{trace};
  wg::SeededRandom random{1};
  wg::Runtime rt{data().screens(), data().kinds, wg::Platform{sound, random, urls, ads, log, false},
                 data().screen_data.width, data().screen_data.height};
};

// The screen with the most components among those holding a component of `kind` (or of a
// kind extending it).
wg::ScreenId busiest(const std::string& kind) {
  wg::ScreenId best{0};
  std::size_t most = 0;
  const auto& all = data().screens().all();
  for (std::size_t i = 0; i < all.size(); ++i) {
    bool holds = false;
    for (const auto& p : all[i].placements) holds |= p.kind && p.kind->matches(kind);
    if (holds && all[i].placements.size() > most) {
      most = all[i].placements.size();
      best = wg::ScreenId{static_cast<int>(i)};
    }
  }
  return best;
}

wg::Point centre(const wg::Component& c) {
  const wg::Box b = c.box();
  return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

void BM_LoadAllData(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(wg::AppData::load(source_files()));
}
BENCHMARK(BM_LoadAllData)->Unit(benchmark::kMillisecond);

#ifdef WG_BENCH_SDL_FILES
// As the app loads: every file through SDL_RWops.
void BM_LoadAllDataThroughSdl(benchmark::State& state) {
  const wg::SdlFiles files(WG_SOURCE_ASSETS);
  for (auto _ : state) benchmark::DoNotOptimize(wg::AppData::load(files));
}
BENCHMARK(BM_LoadAllDataThroughSdl)->Unit(benchmark::kMillisecond);

// The app's own load, without the look at the picture and sound files, from the build's assets:
// the JSON files (0) and the compact form (1).
void BM_LoadDataUnchecked(benchmark::State& state) {
  const wg::SdlFiles files(WG_BUILD_ASSETS);
  const auto form = state.range(0) ? wg::DataForm::compact_where_there : wg::DataForm::json;
  for (auto _ : state) benchmark::DoNotOptimize(wg::AppData::load_unchecked(files, {}, {}, form));
}
BENCHMARK(BM_LoadDataUnchecked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

// The start-up look at every picture's and clip's header, on one thread (the load shares it
// among four), as the app reads them: the cost of each look is mostly opening the file.
void BM_PictureAndClipHeaders(benchmark::State& state) {
#ifdef WG_BENCH_SDL_FILES
  const wg::SdlFiles files(WG_SOURCE_ASSETS);
#else
  const wg::FolderFiles& files = source_files();
#endif
  std::vector<std::string> pictures, clips;
  const std::filesystem::path root(WG_SOURCE_ASSETS);
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "pictures"))
    if (e.path().extension() == ".svg" || e.path().extension() == ".png")
      pictures.push_back(e.path().lexically_relative(root).generic_string());
  for (const auto& e : std::filesystem::directory_iterator(root / "sounds"))
    clips.push_back(e.path().lexically_relative(root).generic_string());
  for (auto _ : state) {
    for (const auto& p : pictures) benchmark::DoNotOptimize(wg::picture_file_fault(files, p));
    for (const auto& c : clips) benchmark::DoNotOptimize(wg::sound_file_fault(files, c));
  }
  state.counters["files"] = static_cast<double>(pictures.size() + clips.size());
  state.counters["per_file"] = benchmark::Counter(
      static_cast<double>(pictures.size() + clips.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PictureAndClipHeaders)->Unit(benchmark::kMillisecond);

// One frame while the reveal runs, on the learn screen with the most components.
void BM_FrameBusiestLearnScreen(benchmark::State& state) {
  Headless h;
  wg::ScreenId id = busiest("spell_button");
  state.SetLabel(data().screens().at(id).name);
  h.rt.start(id);
  long n = 0;
  for (auto _ : state) {
    h.rt.run_frame();
    if (++n % 600 == 0) {
      state.PauseTiming();
      h.rt.start(id);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameBusiestLearnScreen)->Unit(benchmark::kMicrosecond);

// One frame on the quiz screen with the most components, a piece held and dragged about.
void BM_FrameBusiestQuizScreen(benchmark::State& state) {
  Headless h;
  wg::ScreenId id = busiest("quiz_piece");
  state.SetLabel(data().screens().at(id).name);
  h.rt.start(id);
  for (const auto& c : h.rt.components()) {
    if (c->kind().family() != "quiz_piece") continue;
    h.rt.begin_frame();
    h.rt.press(centre(*c));
    h.rt.end_frame();
    break;
  }
  long n = 0;
  for (auto _ : state) {
    h.rt.begin_frame();
    h.rt.move({400 + static_cast<double>(++n % 200), 300});
    h.rt.end_frame();
  }
}
BENCHMARK(BM_FrameBusiestQuizScreen)->Unit(benchmark::kMicrosecond);

// Opening a screen: removing the old components and creating the new ones, between the two
// busiest learn screens and between the busiest quiz screen and the easy track's first.
void BM_ScreenChange(benchmark::State& state) {
  Headless h;
  const bool quiz = state.range(0) == 1;
  wg::ScreenId a = quiz ? busiest("quiz_piece") : busiest("spell_button");
  wg::ScreenId b =
      quiz ? *data().screens().find("rmquizeasy1") : *data().screens().find("rmsixwords1");
  state.SetLabel(data().screens().at(a).name + " <-> " + data().screens().at(b).name);
  h.rt.start(a);
  bool flip = false;
  for (auto _ : state) {
    h.rt.begin_frame();
    h.rt.change_screen(flip ? a : b);
    flip = !flip;
    h.rt.end_frame();
  }
}
BENCHMARK(BM_ScreenChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::cout << "peak resident memory: " << u.ru_maxrss / 1024.0 << " MB\n";
}
