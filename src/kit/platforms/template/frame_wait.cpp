// Template: the frame wait (kit/sdl/window_system.h). SDL's own sleep to
// the deadline's millisecond, which wakes a little late each frame.
//
// A real one sleeps on the window system's connection until the deadline,
// to a fraction of a millisecond, and wakes early when an event comes.
#include <cstdlib>
#include <utility>

#include "kit/platform.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

struct FrameWait::State {};

FrameWait::FrameWait(SDL_Window*) {}

FrameWait::~FrameWait() = default;

bool FrameWait::Sleep(std::uint64_t deadlineNs) {
  const std::uint64_t now = MonotonicNs();
  if (deadlineNs > now) SDL_Delay(static_cast<Uint32>((deadlineNs - now + 999999u) / 1000000u));
  // Events may have come meanwhile: the kit pumps them.
  return true;
}

// The program owns its thread: the loop every kit shares. A platform whose
// system calls the program once a frame arms the system's timer here
// instead (web/frame_wait.cpp).
void RunFrames(FrameTicks& ticks, std::function<void()> frame) {
  ticks.Loop(std::move(frame));
  std::abort();  // a virtual call's [[noreturn]] is not seen by the compiler
}

}  // namespace kit::sdl
