// The browser delivers events only while the program is not running: the
// wait gives the tab back (ASYNCIFY unwinds the stack) up to the deadline.
#include "kit/x11/display_wait.h"

#include <emscripten.h>

#include "kit/platform.h"

namespace kit::sdl {
namespace {

// A page going away fires no more timers: process.cpp's listener wakes the
// wait at once, so the end handlers run while the page is still there. The
// program runs on from a timer or an event, never from a promise: its end
// (exit's ExitStatus thrown through it) is then an event's error, which the
// page can take as the end it is (page.js); from a promise it would be an
// unhandled rejection on the console. An import named in web.cmake's
// ASYNCIFY_IMPORTS.
EM_JS(void, SleepUnlessWoken, (unsigned ms), {
  return Asyncify.handleSleep(function(wakeUp) {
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

// No display connection here: the fields stay empty. SDL would also hand
// the tab back at every present, a zero timer the browser clamps to 4 ms in
// the middle of each frame; this wait is the one place the game gives the
// tab back.
DisplayWait::DisplayWait(SDL_Window*) {
  static_cast<void>(display_), static_cast<void>(connection_);
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

bool DisplayWait::Sleep(std::uint64_t deadlineNs) {
  // A frame may wait in several sleeps, all to its deadline: a new deadline
  // is a new frame, counted for the page's figures (tests/web/figures.js).
  static std::uint64_t lastDeadline = 0;
  if (deadlineNs != lastDeadline) EM_ASM({ Module["sevenDownFrames"] = (Module["sevenDownFrames"] || 0) + 1; });
  lastDeadline = deadlineNs;
  const std::uint64_t now = MonotonicNs();
  const unsigned ms = deadlineNs > now ? static_cast<unsigned>((deadlineNs - now + 999999u) / 1000000u) : 0u;
  if (!EndSignalReceived()) SleepUnlessWoken(ms);
  // Whatever the browser had for the page came meanwhile.
  return true;
}

}  // namespace kit::sdl
