// The game's window, for the boxes that belong to it: SDL 2.26 cannot make
// one window modal for another on Windows.
#pragma once

#include <SDL.h>

namespace kit::sdl {

// nullptr while there is none.
SDL_Window* GameWindow();

}  // namespace kit::sdl
