// Windows has no X server to lose and no other client to destroy the game's
// window behind SDL's back.
#include "kit/x11/x_handlers.h"

namespace kit::sdl {

void InstallXHandlers(void (* /*onLost*/)()) {}
void WatchXWindow(SDL_Window* /*window*/) {}
bool WatchedXWindowGone() { return false; }

}  // namespace kit::sdl
