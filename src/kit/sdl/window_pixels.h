// Puts part of the window's pixels (its SDL window surface) on screen. On the
// desktop SDL's own update does it; in the browser SDL would copy the whole
// canvas into image data of its own at every present, so the page puts only
// the area, straight from the surface, whose layout is the image data's.
#pragma once

#include <SDL.h>

namespace kit::sdl {

// whole: the area is the whole window.
void ShowWindowPixels(SDL_Window* window, const SDL_Rect& area, bool whole);

}  // namespace kit::sdl
