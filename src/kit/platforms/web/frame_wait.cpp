// The frame wait in the browser, which delivers events only while the
// program is not running: the wait gives the tab back (ASYNCIFY unwinds the
// stack) up to the deadline.
#include <emscripten.h>

#include "kit/platform.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// A page going away fires no more timers: process.cpp's listener wakes the
// wait at once, so the end handlers run while the page is still there. The
// program runs on from a timer or an event, never from a promise: its end
// (exit's ExitStatus thrown through it) is then an event's error, which the
// page can take as the end it is (page.js); from a promise it would be an
// unhandled rejection on the console. An import named in web.cmake's
// ASYNCIFY_IMPORTS. A probe the page's tests may install
// (sevenDownWaitProbe) hears each wait's deadline, from which it tells the
// frames apart: inside the sleep's start, which runs once, where the import
// itself runs again as the stack is wound back.
EM_JS(void, SleepUnlessWoken, (unsigned ms, double deadlineMs), {
  return Asyncify.handleSleep(function(wakeUp) {
    if (typeof sevenDownWaitProbe == "function") sevenDownWaitProbe(deadlineMs);
    function woken() {
      clearTimeout(timer);
      Module["sevenDownWake"] = null;
      wakeUp();
    }
    var timer = setTimeout(woken, ms);
    Module["sevenDownWake"] = woken;
  });
});

}  // namespace

// No state of its own. SDL would also hand the tab back at every present, a
// zero timer the browser clamps to 4 ms in the middle of each frame; this
// wait is the one place the game gives the tab back.
struct FrameWait::State {};

FrameWait::FrameWait(SDL_Window*) { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }

FrameWait::~FrameWait() = default;

bool FrameWait::Sleep(std::uint64_t deadlineNs) {
  const std::uint64_t now = MonotonicNs();
  const unsigned ms = deadlineNs > now ? static_cast<unsigned>((deadlineNs - now + 999999u) / 1000000u) : 0u;
  if (!EndSignalReceived()) SleepUnlessWoken(ms, static_cast<double>(deadlineNs) / 1e6);
  // Whatever the browser had for the page came meanwhile.
  return true;
}

}  // namespace kit::sdl
