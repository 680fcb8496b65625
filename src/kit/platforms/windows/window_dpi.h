// The game's window on screens of different densities: the scale it is
// drawn at for a density (dots per inch, 96 the plain one) and the screen it
// is on. The game declares itself DPI-aware per monitor (its manifest), so
// Windows never stretches it and tells it when the density changes.
#pragma once

#include <windows.h>

namespace kit::sdl {

// What the window's frame adds to its client area at a density, and the
// work area (without the task bar) of its screen, in device pixels.
struct ScreenRoom {
  SIZE frame;
  SIZE work;
};

// The scale for a window whose client area is game at scale 1, as the
// player asked (asked: SEVENDOWN_SCALE's value or null), else the
// density's rounded, and never so large that the window with its frame
// leaves the work area.
int ScaleAt(const char* asked, UINT dpi, SIZE game, const ScreenRoom& room);

// The window's density: GetDpiForWindow where Windows has it (10 1607 on),
// else the desktop's.
UINT WindowDpi(HWND window);

// The room a window of the window's styles has at that density, on the
// screen nearest to where (the window's own place when null).
ScreenRoom RoomAt(HWND window, UINT dpi, const RECT* where);

// The window's outer size for a client area of client at that density.
SIZE OuterSize(HWND window, UINT dpi, SIZE client);

}  // namespace kit::sdl
