#include "kit/x11/display_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

namespace kit::sdl {

DisplayWait::DisplayWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    connection_ = ConnectionNumber(info.info.x11.display);
  }
}

bool DisplayWait::Sleep(std::uint64_t deadlineNs) {
  const std::uint64_t now = MonotonicNs();
  if (now >= deadlineNs) return false;
  const std::uint64_t remaining = deadlineNs - now;
  // Events SDL or Xlib already hold would not wake a sleep on the socket.
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  if (display_) {
    if (QLength(static_cast<Display*>(display_)) > 0) return true;
    pollfd connection{connection_, POLLIN, 0};
    const timespec timeout{static_cast<time_t>(remaining / 1000000000u), static_cast<long>(remaining % 1000000000u)};
    // 0: the deadline; -1: a signal (EINTR), for the caller to look at.
    return ppoll(&connection, 1, &timeout, nullptr) != 0;
  }
  // Rounded up: woken early, it would only sleep again.
  const int milliseconds = static_cast<int>((remaining + 999999u) / 1000000u);
  return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

}  // namespace kit::sdl
