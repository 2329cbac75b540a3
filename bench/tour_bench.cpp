// A full tour in the scenario runner: every screen opened in the screen order, every learn
// screen run until its reveal has ended, every quiz screen solved by dragging each piece onto
// its slot and run until it moves on. Each screen is one run of the runner's own run_sim() on
// data loaded once, its trace written in full to a stream that only counts it. Prints the
// frames run per second of wall time, and fails when a reveal does not end or a quiz screen
// does not move on.
#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/app_data.hpp"
#include "content/folder_files.hpp"
#include "platform/headless/recording_ads.hpp"
#include "platform/headless/recording_platform.hpp"
#include "platform/headless/sim.hpp"
#include "runtime/runtime.hpp"
#include "runtime/seeded_random.hpp"

namespace {

// Counts what is written to it and keeps none of it.
class CountingBuf : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  int overflow(int c) override {
    ++bytes;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
};

// A runtime on the recording platform with its trace thrown away, to plan each screen's run.
struct Planner {
  explicit Planner(wg::AppData& d)
      : rt(d.screens(), d.kinds, wg::Platform{sound, random, urls, ads, log_, false},
           d.screen_data.width, d.screen_data.height) {}
  std::ostream sink{nullptr};
  wg::Trace trace{sink};
  wg::RecordingSound sound{trace};
  wg::RecordingUrls urls{trace};
  wg::RecordingLog log_{trace};
  wg::RecordingAds ads{trace};
  wg::SeededRandom random{1};
  wg::Runtime rt;
};

struct Pose {
  double x, y, xscale, yscale;
  bool operator==(const Pose&) const = default;
};

std::vector<Pose> poses(const wg::Runtime& rt) {
  std::vector<Pose> out;
  for (const auto& c : rt.components())
    if (c->alive()) out.push_back({c->x, c->y, c->xscale, c->yscale});
  return out;
}

// The frame after which nothing on a learn screen moves any more; -1 if it still moves at
// frame `cap`.
long reveal_end(Planner& p, wg::ScreenId id, long cap) {
  p.rt.start(id);
  std::vector<Pose> before = poses(p.rt);
  long last_change = 0;
  for (long f = 1; f <= cap; ++f) {
    p.rt.run_frame();
    std::vector<Pose> now = poses(p.rt);
    if (now != before) last_change = f;
    before = std::move(now);
    if (f - last_change >= 120) return last_change;
  }
  return -1;
}

std::string at(wg::Point p) {
  std::ostringstream s;
  s << std::setprecision(17) << p.x << ',' << p.y;
  return s.str();
}

wg::Point centre(const wg::Component& c) {
  const wg::Box b = c.box();
  return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

// A script that drags a free piece of each slot's letter onto it, in slot order; sets `last`
// to the frame of the last release.
std::string solving_script(Planner& p, wg::ScreenId id, long& last) {
  p.rt.start(id);
  p.rt.run_frame();
  std::vector<const wg::Component*> slots, pieces;
  for (const auto& c : p.rt.components()) {
    if (c->kind().family() == "quiz_slot") slots.push_back(c.get());
    if (c->kind().family() == "quiz_piece") pieces.push_back(c.get());
  }
  std::ostringstream script;
  std::vector<bool> used(pieces.size());
  long frame = 10;
  for (const wg::Component* s : slots) {
    // quiz_slot:TRACK:LETTER:COPY against quiz_piece:TRACK:LETTER
    const std::string& name = s->kind().name();
    const std::string piece = "quiz_piece" + name.substr(9, name.rfind(':') - 9);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (used[i] || pieces[i]->kind().name() != piece) continue;
      used[i] = true;
      script << frame << " press " << at(centre(*pieces[i])) << '\n'
             << frame + 1 << " move " << at(centre(*s)) << '\n'
             << frame + 2 << " release " << at(centre(*s)) << '\n';
      last = frame + 2;
      frame += 3;
      break;
    }
  }
  return script.str();
}

}  // namespace

int main() {
  const wg::FolderFiles files(WG_SOURCE_ASSETS);
  auto data = wg::AppData::load(files);
  Planner planner(*data);
  struct Run {
    std::string name, script;
    long frames;
    bool quiz;
  };
  std::vector<Run> runs;
  int learn = 0, stuck = 0;
  const auto& screens = data->screens().all();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const wg::ScreenId id{static_cast<int>(i)};
    const std::string& name = screens[i].name;
    if (name.rfind("rmquiz", 0) == 0 && name != "rmquiz") {
      long last = 0;
      std::string script = solving_script(planner, id, last);
      runs.push_back({name, std::move(script), last + 66, true});
      continue;
    }
    bool reveals = false;
    planner.rt.start(id);
    for (const auto& c : planner.rt.components()) reveals |= c->kind().matches("spell_button");
    if (!reveals) {
      runs.push_back({name, "", 10, false});
      continue;
    }
    ++learn;
    const long end = reveal_end(planner, id, 6000);
    if (end < 0) {
      std::cerr << "tour: " << name << ": the reveal has not ended by frame 6000\n";
      ++stuck;
    }
    runs.push_back({name, "", end < 0 ? 6000 : end, false});
  }

  CountingBuf counted;
  std::ostream out(&counted);
  std::ostringstream err;
  long frames = 0;
  int solved = 0, quizzes = 0;
  std::chrono::duration<double> wall{0};
  for (const Run& r : runs) {
    wg::SimOptions o;
    o.start = r.name;
    o.seed = 1;
    o.frames = r.frames;
    std::istringstream script(r.script);
    std::ostringstream trace_tail;
    // A quiz run's trace is kept to check that it moved on; others only counted.
    std::ostream& sink = r.quiz ? static_cast<std::ostream&>(trace_tail) : out;
    const auto t0 = std::chrono::steady_clock::now();
    const int status = wg::run_sim(data->screen_data, data->kinds, o, script, sink, err);
    wall += std::chrono::steady_clock::now() - t0;
    if (status != 0) {
      std::cerr << "tour: " << r.name << ": " << err.str();
      return 1;
    }
    frames += r.frames + 1;
    if (r.quiz) {
      ++quizzes;
      const std::string t = trace_tail.str();
      counted.bytes += t.size();
      const std::string moved = std::to_string(r.frames - 1) + " open rmquiz";
      if (t.find(moved) != std::string::npos)
        ++solved;
      else
        std::cerr << "tour: " << r.name << ": did not move on at frame " << r.frames - 1 << '\n';
    }
  }
  std::cout << std::fixed << std::setprecision(0) << "runner tour: " << runs.size() << " screens, "
            << frames << " frames (" << learn - stuck << '/' << learn << " reveals to their end, "
            << solved << '/' << quizzes << " quiz screens solved), " << counted.bytes / 1024
            << " KiB of trace, " << std::setprecision(2) << wall.count()
            << " s: " << std::setprecision(0) << frames / wall.count() << " frames/s\n";
  return stuck == 0 && solved == quizzes ? 0 : 1;
}
