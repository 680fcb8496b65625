// The game's window, for the boxes that belong to it (SDL 2.26 cannot make
// one window modal for another on Windows) and for its density.
#pragma once

#include <SDL.h>
#include <windows.h>

namespace kit::sdl {

// nullptr while there is none.
SDL_Window* GameWindow();

// The window's own handle; nullptr for none.
HWND WindowHandle(SDL_Window* window);

// The game's window's density: what Windows last told it on a change
// (WM_DPICHANGED), else what it says for the window.
UINT GameWindowDpi();

// The size the game's window was made at, which is the game's own.
SIZE GameSize();

}  // namespace kit::sdl
