// Start-up as a player sees it:
//   first_frame GAME [ARGS...]
// starts the game (working directory and environment as given), watches
// $DISPLAY for its window and prints the milliseconds from exec to the
// moment the window shows its first frame (the white paper, in its top-left
// pixel); then ends the game with SIGTERM.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A window may go away between two requests: that is no error here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::optional<Window> WindowOf(Display* display, Window under, Atom pidAtom, pid_t pid) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, under, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    const bool ours = format == 32 && count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    XFree(data);
    if (ours) return under;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int childCount = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &childCount)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < childCount && !found; ++i) found = WindowOf(display, children[i], pidAtom, pid);
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GAME [ARGS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame: no display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  std::optional<Window> window;
  double shown = -1;
  while (NowMs() - start < 10000) {
    if (!window) window = WindowOf(display, DefaultRootWindow(display), pidAtom, pid);
    if (window) {
      if (XImage* image = XGetImage(display, *window, 0, 0, 1, 1, AllPlanes, ZPixmap)) {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        if ((pixel & 0xFFFFFFu) == 0xFFFFFFu) {
          shown = NowMs() - start;
          break;
        }
      }
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "first_frame: the game ended before its first frame\n");
      return 1;
    }
    usleep(200);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  if (shown < 0) {
    std::fprintf(stderr, "first_frame: no first frame within 10 s\n");
    return 1;
  }
  std::printf("%.1f\n", shown);
  return 0;
}
