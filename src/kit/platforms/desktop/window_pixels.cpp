// The window's pixels are SDL's window surface, put on screen by SDL's own
// update: on Windows, where SDL draws a window's surface itself.
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

class SurfacePixels final : public WindowPixels {
 public:
  explicit SurfacePixels(SDL_Window* window) : window_(window) {}
  SDL_Surface* Surface() override { return SDL_GetWindowSurface(window_); }
  // SDL's renderer for the window follows its surface.
  SDL_Renderer* MakeRenderer() override { return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE); }
  void Show(const SDL_Rect& area, bool whole) override {
    if (whole) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, &area, 1);
    }
  }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<WindowPixels> OpenWindowPixels(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePixels>(window);
}

bool UsableScreenArea(int display, SDL_Rect& area) { return SDL_GetDisplayUsableBounds(display, &area) == 0; }

}  // namespace kit::sdl
