// The frame wait on X11 sleeps on the display connection itself, whose wait
// takes nanoseconds, and on Wayland on the compositor's; with any other video
// driver (the headless tests' dummy) on SDL's event queue.
#include <SDL_syswm.h>
#include <errno.h>
#include <poll.h>
#include <time.h>
#include <wayland-client.h>

#include <cstdlib>
#include <utility>

#include "kit/platform.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

namespace {

// Whether the connection has something before the time is up (or a signal
// came: EINTR, for the caller to look at).
bool Poll(int connection, std::uint64_t remainingNs) {
  pollfd socket{connection, POLLIN, 0};
  const timespec timeout{static_cast<time_t>(remainingNs / 1000000000u), static_cast<long>(remainingNs % 1000000000u)};
  return ppoll(&socket, 1, &timeout, nullptr) != 0;
}

}  // namespace

struct FrameWait::State {
  Display* display = nullptr;     // when SDL's driver is X11
  wl_display* wayland = nullptr;  // when it is Wayland
  int connection = -1;
};

FrameWait::FrameWait(SDL_Window* window) : state_(std::make_unique<State>()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    state_->display = info.info.x11.display;
    state_->connection = ConnectionNumber(info.info.x11.display);
  }
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
    state_->wayland = info.info.wl.display;
    state_->connection = wl_display_get_fd(info.info.wl.display);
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
    return Poll(state_->connection, remaining);
  }
  if (state_->wayland) {
    // Events read from the socket while EGL waited for its own are queued
    // for SDL's pump, not on the socket any more.
    if (wl_display_prepare_read(state_->wayland) != 0) return true;
    // Requests still buffered (the last present's) go first, or the answers
    // to them would not come; a failed flush is a lost compositor, which
    // SDL's pump finds.
    const bool flushed = wl_display_flush(state_->wayland) >= 0 || errno == EAGAIN;
    const bool woken = !flushed || Poll(state_->connection, remaining);
    // Read by SDL's pump.
    wl_display_cancel_read(state_->wayland);
    return woken;
  }
  // Rounded up: woken early, it would only sleep again.
  const int milliseconds = static_cast<int>((remaining + 999999u) / 1000000u);
  return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

// The program owns its thread: the loop every kit shares.
void RunFrames(FrameTicks& ticks, std::function<void()> frame) {
  ticks.Loop(std::move(frame));
  std::abort();  // a virtual call's [[noreturn]] is not seen by the compiler
}

}  // namespace kit::sdl
