// first_picture: starts a program and times, on the X display, when its first window is
// mapped and when that window first shows a picture (more than one colour). It measures any
// program the same way, so the app and a peer can be compared; it needs only Xlib.
//   first_picture [--timeout S] PROGRAM [ARGS...]
// Prints "pid=N mapped_ms=M picture_ms=P" once there is a picture, leaving the program
// running, and exits 0; exits 1 if the program ends or the time runs out first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::optional<long> window_pid(Display* d, Window w) {
  static const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                         &data) != Success ||
      !data)
    return std::nullopt;
  std::optional<long> pid;
  if (items == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
  XFree(data);
  return pid;
}

bool mapped(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Whether the window's contents hold more than one colour along three thin strips across it
// (a column down the middle, rows at half and four fifths of the height): cheap enough to ask
// every millisecond without slowing the X server down for the program being timed.
bool shows_picture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width < 2 || a.height < 2) return false;
  struct Strip {
    int x, y, w, h;
  };
  const Strip strips[] = {{a.width / 2, 0, 1, a.height},
                          {0, a.height / 2, a.width, 1},
                          {0, a.height * 4 / 5, a.width, 1}};
  std::optional<unsigned long> first;
  for (const Strip& s : strips) {
    XImage* img = XGetImage(d, w, s.x, s.y, s.w, s.h, AllPlanes, ZPixmap);
    if (!img) return false;
    bool varied = false;
    for (int y = 0; y < s.h && !varied; ++y)
      for (int x = 0; x < s.w && !varied; ++x) {
        const unsigned long p = XGetPixel(img, x, y);
        if (!first) first = p;
        varied = p != *first;
      }
    XDestroyImage(img);
    if (varied) return true;
  }
  return false;
}

int ignore_errors(Display*, XErrorEvent*) {
  return 0;  // windows come and go while they are looked at
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 60;
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "--timeout") == 0) {
    timeout = std::atof(argv[arg + 1]);
    arg += 2;
  }
  if (arg >= argc) {
    std::fprintf(stderr, "usage: first_picture [--timeout S] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_picture: no display\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The program's output goes nowhere, so that a caller reading ours is not held open by it.
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDOUT_FILENO);
    execvp(argv[arg], argv + arg);
    std::perror("first_picture: exec");
    _exit(127);
  }

  std::optional<double> mapped_ms;
  while (ms_since(t0) < timeout * 1000) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "first_picture: the program ended\n");
      return 1;
    }
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
    }
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    std::vector<Window> ours;
    if (XQueryTree(d, root, &r, &parent, &children, &n)) {
      for (unsigned int i = 0; i < n; ++i)
        if (window_pid(d, children[i]) == pid && mapped(d, children[i]))
          ours.push_back(children[i]);
      if (children) XFree(children);
    }
    if (!ours.empty() && !mapped_ms) mapped_ms = ms_since(t0);
    for (Window w : ours) {
      if (shows_picture(d, w)) {
        std::printf("pid=%d mapped_ms=%.1f picture_ms=%.1f\n", static_cast<int>(pid), *mapped_ms,
                    ms_since(t0));
        std::fflush(stdout);
        return 0;
      }
    }
    usleep(1000);
  }
  std::fprintf(stderr, "first_picture: no picture in %.0f s\n", timeout);
  return 1;
}
