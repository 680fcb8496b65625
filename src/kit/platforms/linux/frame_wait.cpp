// The frame wait on X11 sleeps on the display connection itself, whose wait
// takes nanoseconds; with any other video driver (the headless tests'
// dummy) on SDL's event queue.
#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#include "kit/platform.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

struct FrameWait::State {
  Display* display = nullptr;  // when SDL's driver is X11
  int connection = -1;
};

FrameWait::FrameWait(SDL_Window* window) : state_(std::make_unique<State>()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    state_->display = info.info.x11.display;
    state_->connection = ConnectionNumber(info.info.x11.display);
  }
}

FrameWait::~FrameWait() = default;

bool FrameWait::Sleep(std::uint64_t deadlineNs) {
  const std::uint64_t now = MonotonicNs();
  if (now >= deadlineNs) return false;
  const std::uint64_t remaining = deadlineNs - now;
  // Events SDL or Xlib already hold would not wake a sleep on the socket.
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  if (state_->display) {
    if (QLength(state_->display) > 0) return true;
    pollfd connection{state_->connection, POLLIN, 0};
    const timespec timeout{static_cast<time_t>(remaining / 1000000000u), static_cast<long>(remaining % 1000000000u)};
    // 0: the deadline; -1: a signal (EINTR), for the caller to look at.
    return ppoll(&connection, 1, &timeout, nullptr) != 0;
  }
  // Rounded up: woken early, it would only sleep again.
  const int milliseconds = static_cast<int>((remaining + 999999u) / 1000000u);
  return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

}  // namespace kit::sdl
