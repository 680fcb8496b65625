// Template: the window's pixels on screen, where they fit
// (kit/sdl/window_system.h). SDL's window surface, SDL's own update of the
// whole of it, and no limit to the scale.
//
// A real one puts only the changed area on screen where SDL would copy the
// whole frame, and says how much of the display a window can take.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

namespace {

class SurfacePixels final : public WindowPixels {
 public:
  explicit SurfacePixels(SDL_Window* window) : window_(window) {}
  SDL_Surface* Surface() override { return SDL_GetWindowSurface(window_); }
  SDL_Renderer* MakeRenderer() override { return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE); }
  void Show(const SDL_Rect&, bool) override { SDL_UpdateWindowSurface(window_); }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<WindowPixels> OpenWindowPixels(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePixels>(window);
}

bool UsableScreenArea(int, SDL_Rect&) { return false; }

}  // namespace kit::sdl
