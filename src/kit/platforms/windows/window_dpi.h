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

// The density a window is drawn for: its own, up to the largest scale's.
// Past that the game draws no larger, and the system's metrics grow without
// end (at 10000 dpi a title bar some 1900 px tall, at 0x7fffffff more than
// a coordinate holds): a window's frame and icons are taken at this one, so
// the window gets the largest scale that fits.
UINT DrawnDpi(UINT dpi);

// The window's outer size for a client area of client at that density (as
// DrawnDpi takes it).
SIZE OuterSize(HWND window, UINT dpi, SIZE client);
// The same for a window of these styles.
SIZE OuterSize(DWORD style, DWORD exStyle, UINT dpi, SIZE client);

// Whether the system's own frame for a window of these styles around a
// client area of client, at that density as it is (not as DrawnDpi takes
// it), makes a window no more than 32767 px a side: past that its size no
// longer fits a message's 16 bits, and wine clamps it there. At 10000 dpi
// it does (a title bar of 1882 px); at 0x7fffffff the title bar alone is
// 402 653 185 px.
bool FrameHolds(DWORD style, DWORD exStyle, UINT dpi, SIZE client);

// What the frame of a window of the window's styles adds to its client
// area at that density (as DrawnDpi takes it).
PixelSize FrameAt(HWND window, UINT dpi);

}  // namespace kit::sdl
