// The frame wait in the browser, which delivers events only while the
// program is not running: the wait gives the tab back (ASYNCIFY unwinds the
// stack) up to the deadline.
#include "kit/platform.h"
#include "kit/platforms/web/bridge.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

// No state of its own. SDL would also hand the tab back at every present, a
// zero timer the browser clamps to 4 ms in the middle of each frame; this
// wait is the one place the game gives the tab back.
struct FrameWait::State {};

FrameWait::FrameWait(SDL_Window*) { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }

FrameWait::~FrameWait() = default;

bool FrameWait::Sleep(std::uint64_t deadlineNs) {
  const std::uint64_t now = MonotonicNs();
  const unsigned ms = deadlineNs > now ? static_cast<unsigned>((deadlineNs - now + 999999u) / 1000000u) : 0u;
  if (!EndSignalReceived()) SevenDownSleepUnlessWoken(ms, static_cast<double>(deadlineNs) / 1e6);
  // Whatever the browser had for the page came meanwhile.
  return true;
}

}  // namespace kit::sdl
