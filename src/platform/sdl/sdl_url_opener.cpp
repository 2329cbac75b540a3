#include "platform/sdl/sdl_url_opener.hpp"

#include <SDL.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#define WG_SPAWN_OPENER 1
#endif

namespace wg {

struct SdlUrlOpener::Watch {
  std::mutex lock;
  std::condition_variable changed;
  Log* log = nullptr;                                  // null once the opener is gone
  int running = 0;                                     // openers not yet reported
  std::vector<std::pair<int, std::string>> unwatched;  // pids no thread could watch

  void say(const std::string& line) {
    if (log) log->line(line);
  }
};

namespace {

#ifdef WG_SPAWN_OPENER
// What a finished opener's status says, or nothing when it opened the address.
std::string failure_of(int status) {
  if (WIFEXITED(status))
    return WEXITSTATUS(status) == 0
               ? ""
               : "xdg-open ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
  return "xdg-open ended oddly";
}
#endif

}  // namespace

std::vector<std::string> current_environment() {
  std::vector<std::string> all;
#ifdef WG_SPAWN_OPENER
  for (char** e = environ; e && *e; ++e) all.emplace_back(*e);
#endif
  return all;
}

SdlUrlOpener::SdlUrlOpener(Log& log, std::vector<std::string> environment)
    : watch_(std::make_shared<Watch>()), environment_(std::move(environment)) {
  watch_->log = &log;
}

SdlUrlOpener::~SdlUrlOpener() {
  // A browser that xdg-open waits for may outlive the app: its watcher is left to end with
  // the process, and says nothing from now on.
  const std::lock_guard<std::mutex> hold(watch_->lock);
  watch_->log = nullptr;
}

#ifdef WG_SPAWN_OPENER

void SdlUrlOpener::open(std::string_view url) {
  const std::string address(url);
  {
    // Openers that no thread could watch are looked at now, without waiting.
    const std::lock_guard<std::mutex> hold(watch_->lock);
    auto& pids = watch_->unwatched;
    for (auto it = pids.begin(); it != pids.end();) {
      int status = 0;
      if (waitpid(it->first, &status, WNOHANG) == 0) {
        ++it;
        continue;
      }
      if (const std::string why = failure_of(status); !why.empty())
        watch_->say("wordgarden: cannot open " + it->second + ": " + why);
      it = pids.erase(it);
      --watch_->running;
    }
    watch_->changed.notify_all();
  }
  std::vector<char*> env;
  for (auto& e : environment_) env.push_back(e.data());
  env.push_back(nullptr);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, env.data())) {
    const std::lock_guard<std::mutex> hold(watch_->lock);
    watch_->say("wordgarden: cannot open " + address + ": xdg-open cannot be started (" +
                std::strerror(error) + ")");
    return;
  }
  const std::lock_guard<std::mutex> hold(watch_->lock);
  ++watch_->running;
  try {
    std::thread([watch = watch_, pid, address] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      const std::lock_guard<std::mutex> hold(watch->lock);
      if (const std::string why = failure_of(status); !why.empty())
        watch->say("wordgarden: cannot open " + address + ": " + why);
      --watch->running;
      watch->changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    watch_->unwatched.emplace_back(pid, address);
  }
}

#else

void SdlUrlOpener::open(std::string_view url) {
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    const std::lock_guard<std::mutex> hold(watch_->lock);
    watch_->say("wordgarden: cannot open " + address + ": " + SDL_GetError());
  }
}

#endif

bool SdlUrlOpener::wait_for_openers(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> hold(watch_->lock);
  return watch_->changed.wait_for(hold, limit, [this] { return watch_->running == 0; });
}

}  // namespace wg
