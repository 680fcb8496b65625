// The desktop's scale on Windows: the game's window's density, as far as
// the window with its frame fits the work area of its screen. The game is
// DPI-aware per monitor (its manifest), so nothing stretches it.
#include "kit/sdl/window_system.h"
#include "kit/win32/game_window.h"
#include "kit/win32/window_dpi.h"

namespace kit::sdl {

int DesktopScale(SDL_Window* window) {
  const HWND handle = WindowHandle(window);
  if (!handle) return 1;
  const UINT dpi = window == GameWindow() ? GameWindowDpi() : WindowDpi(handle);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const SIZE game = window == GameWindow() ? GameSize() : SIZE{width, height};
  return ScaleAt(nullptr, dpi, game, RoomAt(handle, dpi, nullptr));
}

}  // namespace kit::sdl
