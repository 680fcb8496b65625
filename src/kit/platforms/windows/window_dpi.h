// The game's window on screens of different densities: its density (dots
// per inch, 96 the plain one) and what its frame takes there. The game
// declares itself DPI-aware per monitor (its manifest), so Windows never
// stretches it and tells it when the density changes.
#pragma once

#include <windows.h>

#include "kit/sdl/window_scale.h"

namespace kit::sdl {

// The window's density: GetDpiForWindow where Windows has it (10 1607 on),
// else the desktop's.
UINT WindowDpi(HWND window);

// The window's outer size for a client area of client at that density.
SIZE OuterSize(HWND window, UINT dpi, SIZE client);

// What the frame of a window of the window's styles adds to its client
// area at that density.
PixelSize FrameAt(HWND window, UINT dpi);

}  // namespace kit::sdl
