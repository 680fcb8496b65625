// Sleeping until a deadline or until the window system has something for
// the window, whichever comes first, to a fraction of a millisecond.
//
// SDL waits in whole milliseconds: woken a little after each deadline, the
// frames come 16.3, 16.3, 16.3, 15.3 ms apart instead of 16.0, and its wait
// pumps the event queue once more each frame. On X11 this sleeps on the
// display connection itself, whose wait takes nanoseconds; with any other
// video driver (the headless tests' dummy) on SDL's event queue. The clock
// is MonotonicNs (kit/platform.h).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "kit/platform.h"

namespace kit::sdl {

class DisplayWait {
 public:
  explicit DisplayWait(SDL_Window* window);

  // Returns at the deadline, or before it when events may have come (then
  // true: pump and handle them, and sleep again). A signal also ends the
  // sleep.
  bool Sleep(std::uint64_t deadlineNs);

 private:
  void* display_ = nullptr;  // X11's Display, when SDL's driver is X11
  int connection_ = -1;
};

}  // namespace kit::sdl
