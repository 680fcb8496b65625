// Template: the frame wait (kit/sdl/window_system.h). SDL's own sleep to
// the deadline's millisecond, which wakes a little late each frame.
//
// A real one sleeps on the window system's connection until the deadline,
// to a fraction of a millisecond, and wakes early when an event comes.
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

}  // namespace kit::sdl
