// Template: the window's pixels on screen, where they fit
// (kit/sdl/window_system.h). SDL's window surface and SDL's own update, and
// no limit to the scale.
//
// A real one puts the pixels on screen its own way where SDL's would cost
// more or cannot (the page, Wayland), and says how much of the display a
// window can take.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

std::unique_ptr<WindowPixels> OpenWindowPixels(SDL_Window* window) { return OpenWindowSurface(window); }

bool UsableScreenArea(int, SDL_Rect&) { return false; }

}  // namespace kit::sdl
