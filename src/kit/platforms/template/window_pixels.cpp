// Template: the window's pixels on screen, where they fit
// (kit/sdl/window_system.h). SDL's own update of the whole window's
// surface, and no limit to the scale.
//
// A real one puts only the changed area on screen where SDL would copy the
// whole frame, and says how much of the display a window can take.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

void ShowWindowPixels(SDL_Window* window, const SDL_Rect&, bool) { SDL_UpdateWindowSurface(window); }

bool UsableScreenArea(int, SDL_Rect&) { return false; }

}  // namespace kit::sdl
