#include "kit/sdl/window_system.h"

namespace kit::sdl {

void ShowWindowPixels(SDL_Window* window, const SDL_Rect& area, bool whole) {
  if (whole) {
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_UpdateWindowSurfaceRects(window, &area, 1);
  }
}

bool UsableScreenArea(int display, SDL_Rect& area) { return SDL_GetDisplayUsableBounds(display, &area) == 0; }

}  // namespace kit::sdl
