// Template: watching the window system, the game's window
// (kit/sdl/window_system.h). A window system that is never lost and lets
// no one else destroy the game's window.
//
// A real one tells a window system's error on standard error and goes on,
// calls onLost when its connection is gone, notes the end of the user's
// session as an end signal, and says when another client destroyed the
// game's window.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

// SDL's choice of its video driver, as it is.
bool StartVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

void WatchWindowSystem(void (*)()) {}
void RegisterGameWindow(SDL_Window*) {}
bool GameWindowGone() { return false; }

}  // namespace kit::sdl
