// The desktop's scale on Windows: the window's density. The game is
// DPI-aware per monitor (its manifest), so nothing stretches it.
#include "kit/platforms/windows/game_window.h"
#include "kit/platforms/windows/window_dpi.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

int DesktopScale(SDL_Window* window) { return WindowHandle(window) ? ScaleOfDpi(DpiOf(window)) : 1; }

// SDL counts device pixels.
Uint32 ScaledWindowFlags() { return 0; }
int DevicePixelsPerUnit(SDL_Window*) { return 1; }
PixelSize WindowFrame(SDL_Window* window) {
  const HWND handle = WindowHandle(window);
  return handle ? FrameAt(handle, DpiOf(window)) : PixelSize{};
}

// A box's window is remembered for the same change of density as the game's.
void RegisterBoxWindow(SDL_Window* window, int width, int height) {
  ScaledWindow& box = State().box;
  box = {window, WindowHandle(window), {width, height}, 0, false};
  if (!box.handle) box = {};
}

}  // namespace kit::sdl
