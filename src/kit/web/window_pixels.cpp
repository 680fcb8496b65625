#include "kit/sdl/window_system.h"

#include <emscripten.h>

namespace kit::sdl {
namespace {

// present.js puts the area from the heap, with no copy on the way.
EM_JS(void, PutArea, (const void* pixels, int width, int height, int x, int y, int w, int h),
      { Module["sevenDownPut"](pixels, width, height, x, y, w, h); });

}  // namespace

void ShowWindowPixels(SDL_Window* window, const SDL_Rect& area, bool) {
  if (SDL_Surface* surface = SDL_GetWindowSurface(window))
    PutArea(surface->pixels, surface->w, surface->h, area.x, area.y, area.w, area.h);
}

}  // namespace kit::sdl
