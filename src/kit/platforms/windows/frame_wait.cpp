// The frame wait on Windows: a high-resolution waitable timer (or, where the
// system has none, a plain one with the scheduler at 1 ms) waited on
// together with the thread's message queue, so input wakes the wait at once.
// Sleeping, never spinning.
#include <windows.h>

#include <cstdlib>
#include <utility>

#include "kit/platform.h"
#include "kit/sdl/window_system.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace kit::sdl {
namespace {

// One for the process: the waits never overlap, each sets it anew.
HANDLE FrameTimer() {
  static const HANDLE timer = [] {
    HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!made) {
      timeBeginPeriod(1);
      made = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    }
    return made;
  }();
  return timer;
}

}  // namespace

struct FrameWait::State {
  HANDLE timer = nullptr;
};

FrameWait::FrameWait(SDL_Window* /*window*/) : state_(std::make_unique<State>(State{FrameTimer()})) {}

FrameWait::~FrameWait() = default;

bool FrameWait::Sleep(std::uint64_t deadlineNs) {
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  const std::uint64_t now = MonotonicNs();
  if (now >= deadlineNs) return false;
  const HANDLE timer = state_->timer;
  // Negative: relative, in 100 ns.
  LARGE_INTEGER due{};
  due.QuadPart = -static_cast<LONGLONG>((deadlineNs - now + 99) / 100);
  if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    SDL_Delay(static_cast<Uint32>((deadlineNs - now + 999999) / 1000000));
    return false;
  }
  const DWORD woken = MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return woken != WAIT_OBJECT_0;
}

// The program owns its thread: the loop every kit shares.
void RunFrames(FrameTicks& ticks, std::function<void()> frame) {
  ticks.Loop(std::move(frame));
  std::abort();  // a virtual call's [[noreturn]] is not seen by the compiler
}

}  // namespace kit::sdl
