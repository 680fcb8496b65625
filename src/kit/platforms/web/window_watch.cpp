// Behind the page's canvas there is no window system to lose or to report
// errors, and no other client to destroy the game's window.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

// One canvas, one way to show it.
bool StartVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

void WatchWindowSystem(void (*)()) {}
void RegisterGameWindow(SDL_Window*) {}
bool GameWindowGone() { return false; }

}  // namespace kit::sdl
