// Windows has no X server to lose and no other client to destroy the game's
// window behind SDL's back; the window is only remembered for its boxes.
#include "kit/win32/game_window.h"
#include "kit/x11/x_handlers.h"

namespace kit::sdl {
namespace {

SDL_Window* watched = nullptr;

}  // namespace

void InstallXHandlers(void (* /*onLost*/)()) {}
void WatchXWindow(SDL_Window* window) { watched = window; }
bool WatchedXWindowGone() { return false; }

SDL_Window* GameWindow() { return watched; }

}  // namespace kit::sdl
