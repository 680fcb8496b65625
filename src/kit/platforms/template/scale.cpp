// Template: the desktop's scale (kit/sdl/window_system.h). Always 1: the
// game's window at its own 720 x 340 pixels.
//
// A real one reads how many device pixels the desktop asks for per pixel
// at 96 dpi, for the game's window and for a box's, rounded to 1, 2 or 3.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

int DesktopScale(SDL_Window*) { return 1; }
// SDL counts device pixels. A real one asks for the desktop's pixels where
// SDL measures windows in the desktop's units.
Uint32 ScaledWindowFlags() { return 0; }
int DevicePixelsPerUnit(SDL_Window*) { return 1; }
// A real one says what the window manager's frame adds, for the scale to
// leave room for it on the screen (UsableScreenArea).
PixelSize WindowFrame(SDL_Window*) { return {0, 0}; }
void RegisterBoxWindow(SDL_Window*, int, int) {}

}  // namespace kit::sdl
