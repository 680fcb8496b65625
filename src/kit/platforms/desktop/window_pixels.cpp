// The window's pixels are SDL's window surface, put on screen by SDL's own
// update: on Windows, where SDL draws a window's surface itself.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

std::unique_ptr<WindowPixels> OpenWindowPixels(SDL_Window* window) { return OpenWindowSurface(window); }

bool UsableScreenArea(int display, SDL_Rect& area) { return SDL_GetDisplayUsableBounds(display, &area) == 0; }

}  // namespace kit::sdl
