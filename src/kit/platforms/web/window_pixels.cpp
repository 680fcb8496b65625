// The page's canvas: the game's frames and their texts put on it (bridge.js),
// its size, and its scale's changes (a zoom, another screen, the page's
// layout) told to the kit, which asks the scale again when its window moves
// to another display.
#include "kit/platforms/web/bridge.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

SDL_Window* shownWindow = nullptr;  // the game's: the one window presented

// SDL's surface for the canvas, put from the heap with no copy on the way.
class CanvasPixels final : public WindowPixels {
 public:
  explicit CanvasPixels(SDL_Window* window) : window_(window) {}
  SDL_Surface* Surface() override { return SDL_GetWindowSurface(window_); }
  SDL_Renderer* MakeRenderer() override { return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE); }
  void Show(const SDL_Rect& area, bool) override {
    shownWindow = window_;
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
      SevenDownPutArea(surface->pixels, surface->w, surface->h, area.x, area.y, area.w, area.h);
  }
  void ShowTexts(const std::string& texts) override { SevenDownShowTexts(texts.c_str(), 0, -1); }
  void ShowTimeLeft(int seconds) override { SevenDownShowTimeLeft(seconds); }
  bool ShowsTexts() const override { return true; }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<WindowPixels> OpenWindowPixels(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<CanvasPixels>(window);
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
