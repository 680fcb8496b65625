// No other client can destroy the game's window behind SDL's back on
// Windows; the window is only remembered as its boxes' owner.
#include "kit/win32/game_window.h"

#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

SDL_Window* registered = nullptr;

}  // namespace

void RegisterGameWindow(SDL_Window* window) { registered = window; }
bool GameWindowGone() { return false; }

SDL_Window* GameWindow() { return registered; }

}  // namespace kit::sdl
