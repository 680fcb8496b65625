// The place to start a new platform from: the web's files are the simplest
// implementation of every seam (kit/platform.h).
//
// Behind the page's canvas there is no window system to lose or to report
// errors, no other client to destroy the game's window, no frame to give
// hints to, and no icon to carry.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

void WatchWindowSystem(void (*)()) {}
void RegisterGameWindow(SDL_Window*) {}
bool GameWindowGone() { return false; }

void SetFrameHints(SDL_Window*, FrameKind) {}

void SetWindowIcon(SDL_Window*, const std::array<IconImage, 4>&) {}

}  // namespace kit::sdl
