// The page's canvas: the game's frames put on it (bridge.js), its size, and its
// scale's changes (a zoom, another screen, the page's layout) told to the
// kit, which asks the scale again when its window moves to another display.
#include "kit/platforms/web/bridge.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

SDL_Window* shownWindow = nullptr;  // the game's: the one window presented

}  // namespace

void ShowWindowPixels(SDL_Window* window, const SDL_Rect& area, bool) {
  shownWindow = window;
  if (SDL_Surface* surface = SDL_GetWindowSurface(window))
    // Put from the heap, with no copy on the way.
    SevenDownPutArea(surface->pixels, surface->w, surface->h, area.x, area.y, area.w, area.h);
}

// SDL's display is the screen in CSS pixels, which the canvas's CSS size
// never outgrows.
bool UsableScreenArea(int, SDL_Rect&) { return false; }

}  // namespace kit::sdl

void SevenDownScaleChanged() {
  if (!kit::sdl::shownWindow) return;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
  event.window.windowID = SDL_GetWindowID(kit::sdl::shownWindow);
  SDL_PushEvent(&event);
}
