// The browser delivers events only while the program is not running: the
// wait gives the tab back (ASYNCIFY unwinds the stack) up to the deadline.
#include "kit/x11/display_wait.h"

#include <emscripten.h>

namespace kit::sdl {

// No display connection here: the fields stay empty.
DisplayWait::DisplayWait(SDL_Window*) { static_cast<void>(display_), static_cast<void>(connection_); }

bool DisplayWait::Sleep(std::uint64_t deadlineNs) {
  const std::uint64_t now = MonotonicNs();
  const unsigned ms = deadlineNs > now ? static_cast<unsigned>((deadlineNs - now + 999999u) / 1000000u) : 0u;
  emscripten_sleep(ms);
  // Whatever the browser had for the page came meanwhile.
  return true;
}

}  // namespace kit::sdl
