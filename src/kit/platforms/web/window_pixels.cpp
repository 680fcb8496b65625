// The page's canvas: the game's frames put on it (present.js), its size, and its
// scale's changes (a zoom, another screen, the page's layout) told to the
// kit, which asks the scale again when its window moves to another display.
#include <emscripten.h>

#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

SDL_Window* shownWindow = nullptr;  // the game's: the one window presented

// present.js puts the area from the heap, with no copy on the way.
EM_JS(void, PutArea, (const void* pixels, int width, int height, int x, int y, int w, int h),
      { Module["sevenDownPut"](pixels, width, height, x, y, w, h); });

}  // namespace

void ShowWindowPixels(SDL_Window* window, const SDL_Rect& area, bool) {
  shownWindow = window;
  if (SDL_Surface* surface = SDL_GetWindowSurface(window))
    PutArea(surface->pixels, surface->w, surface->h, area.x, area.y, area.w, area.h);
}

// SDL's display is the screen in CSS pixels, which the canvas's CSS size
// never outgrows.
bool UsableScreenArea(int, SDL_Rect&) { return false; }

}  // namespace kit::sdl

extern "C" EMSCRIPTEN_KEEPALIVE void SevenDownScaleChanged() {
  if (!kit::sdl::shownWindow) return;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
  event.window.windowID = SDL_GetWindowID(kit::sdl::shownWindow);
  SDL_PushEvent(&event);
}
