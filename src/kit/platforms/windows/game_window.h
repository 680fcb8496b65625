// The game's window, for the boxes that belong to it (SDL 2.26 cannot make
// one window modal for another on Windows), and the density of it and of
// its box: what the window system keeps on Windows, in one place.
#pragma once

#include <SDL.h>
#include <windows.h>

namespace kit::sdl {

// A window drawn at a scale of its size in the game's pixels.
struct ScaledWindow {
  SDL_Window* window = nullptr;
  HWND handle = nullptr;
  SIZE size{};            // in the game's pixels
  UINT announcedDpi = 0;  // by the last WM_DPICHANGED
  bool takingSuggestion = false;
};

struct WindowState {
  ScaledWindow game;  // RegisterGameWindow (window_watch.cpp)
  ScaledWindow box;   // RegisterBoxWindow (scale.cpp)
  // The procedures before ours: SDL's for the game's window, the box's own.
  WNDPROC sdlProcedure = nullptr;
  WNDPROC boxProcedure = nullptr;
};
WindowState& State();

// nullptr while there is none.
SDL_Window* GameWindow();

// The window's own handle; nullptr for none.
HWND WindowHandle(SDL_Window* window);

// A change of density for the game's window or its box's
// (RegisterBoxWindow): WM_GETDPISCALEDSIZE answered with the size at the
// new density's scale, WM_DPICHANGED taken (the window on the rectangle
// suggested, and SDL_WINDOWEVENT_DISPLAY_CHANGED pushed for it). false,
// result untouched, for any other message or window.
bool HandleDensityChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A window of SDL's (the game's or a box's) without a frame where the
// system's own frame at the window's density cannot hold it at the largest
// scale (FrameHolds): there SDL's sums with that frame, and wine's, leave no
// usable client area. Untouched at any sane density.
void HoldFrame(SDL_Window* window);

// The window's density: what Windows last told it on a change
// (WM_DPICHANGED), else what it says for the window.
UINT DpiOf(SDL_Window* window);

}  // namespace kit::sdl
