// Starts a program and samples its resident memory from /proc/PID/status every few
// milliseconds for a while, then ends it: when its high-water mark (VmHWM) was reached, and
// what was resident then (anonymous, file pages, shared memory), beside what is resident at
// the end. With --trace FILE every sample is written there too, one line each.
//
//   rss_trace [--seconds S] [--every-ms MS] [--trace FILE] PROGRAM [ARGS...]
//
// Prints one line: "hwm_kb=.. hwm_ms=.. at_hwm_anon=.. at_hwm_file=.. at_hwm_shm=..
// end_rss=.. end_anon=.. end_file=.. end_shm=..", times from the exec.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Sample {
  double ms = 0;
  long rss = 0, anon = 0, file = 0, shm = 0, hwm = 0;
};

// One look at /proc/PID/status; false once the process is gone.
bool sample(pid_t pid, Sample& s) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  if (!in) return false;
  std::string key;
  long value = 0;
  bool any = false;
  while (in >> key) {
    if (key == "VmRSS:" && in >> value)
      s.rss = value, any = true;
    else if (key == "RssAnon:" && in >> value)
      s.anon = value;
    else if (key == "RssFile:" && in >> value)
      s.file = value;
    else if (key == "RssShmem:" && in >> value)
      s.shm = value;
    else if (key == "VmHWM:" && in >> value)
      s.hwm = value;
    in.ignore(1 << 12, '\n');
  }
  return any;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 15, every_ms = 2;
  const char* trace = nullptr;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (!std::strcmp(argv[i], "--seconds"))
      seconds = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--every-ms"))
      every_ms = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--trace"))
      trace = argv[i + 1];
    else
      break;
  }
  if (i >= argc) {
    std::fprintf(
        stderr,
        "usage: rss_trace [--seconds S] [--every-ms MS] [--trace FILE] PROGRAM [ARGS...]\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[i], argv + i);
    _exit(127);
  }
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(seconds * 1000 / every_ms) + 16);
  const auto step = std::chrono::microseconds(static_cast<long>(every_ms * 1000));
  auto next = t0;
  for (;;) {
    Sample s;
    const auto now = std::chrono::steady_clock::now();
    s.ms = std::chrono::duration<double, std::milli>(now - t0).count();
    if (s.ms > seconds * 1000) break;
    if (sample(pid, s)) samples.push_back(s);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    next += step;
    std::this_thread::sleep_until(next);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (samples.empty()) return 1;
  const Sample* top = &samples.front();
  for (const Sample& s : samples)
    if (s.rss > top->rss) top = &s;
  // The first sample at which the high-water mark reached its last value: the peak's moment
  // within one sampling step, even when it fell between two samples' VmRSS.
  const long hwm = samples.back().hwm;
  const Sample* reached = &samples.back();
  for (const Sample& s : samples)
    if (s.hwm == hwm) {
      reached = &s;
      break;
    }
  const Sample& end = samples.back();
  std::printf(
      "hwm_kb=%ld hwm_ms=%.1f top_rss=%ld top_ms=%.1f at_top_anon=%ld at_top_file=%ld "
      "at_top_shm=%ld end_rss=%ld end_anon=%ld end_file=%ld end_shm=%ld samples=%zu\n",
      hwm, reached->ms, top->rss, top->ms, top->anon, top->file, top->shm, end.rss, end.anon,
      end.file, end.shm, samples.size());
  if (trace) {
    std::FILE* f = std::fopen(trace, "w");
    if (!f) return 1;
    std::fprintf(f, "ms rss anon file shm hwm\n");
    for (const Sample& s : samples)
      std::fprintf(f, "%.1f %ld %ld %ld %ld %ld\n", s.ms, s.rss, s.anon, s.file, s.shm, s.hwm);
    std::fclose(f);
  }
  return 0;
}
