// No other client can destroy the game's window behind SDL's back on
// Windows. The window is remembered as its boxes' owner, and its procedure
// is ours before SDL's for a change of density: the window dragged to a
// screen of another, or the screen's scale changed.
#include "kit/win32/game_window.h"

#include <SDL_syswm.h>

#include "kit/sdl/window_system.h"
#include "kit/win32/window_dpi.h"

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace kit::sdl {
namespace {

SDL_Window* registered = nullptr;
HWND handle = nullptr;
WNDPROC sdlProcedure = nullptr;
SIZE gameSize{};
UINT announcedDpi = 0;

LRESULT CALLBACK GameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDPISCALEDSIZE: {
      // Asked while the window is dragged onto a screen of another density:
      // the size at that density's scale, so that the rectangle the change
      // suggests is the game's (SDL's answer keeps the size it has).
      const auto dpi = static_cast<UINT>(wParam);
      const int scale = ScaleAt(SDL_getenv("SEVENDOWN_SCALE"), dpi, gameSize, RoomAt(window, dpi, nullptr));
      *reinterpret_cast<SIZE*>(lParam) = OuterSize(window, dpi, {gameSize.cx * scale, gameSize.cy * scale});
      return TRUE;
    }
    case WM_DPICHANGED: {
      // The window takes the place and size Windows suggests, and the kit
      // draws at the new scale from the next frame on (it asks
      // DesktopScale again).
      announcedDpi = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      if (suggested)
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      SDL_Event changed{};
      changed.type = SDL_WINDOWEVENT;
      changed.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
      changed.window.windowID = registered ? SDL_GetWindowID(registered) : 0;
      changed.window.data1 = registered ? SDL_GetWindowDisplayIndex(registered) : 0;
      SDL_PushEvent(&changed);
      return 0;
    }
    default: break;
  }
  return CallWindowProcW(sdlProcedure, window, message, wParam, lParam);
}

}  // namespace

HWND WindowHandle(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS ? info.info.win.window
                                                                                             : nullptr;
}

void RegisterGameWindow(SDL_Window* window) {
  if (handle && sdlProcedure && IsWindow(handle))
    SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sdlProcedure));
  registered = window;
  handle = WindowHandle(window);
  sdlProcedure = nullptr;
  announcedDpi = 0;
  if (!handle) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  gameSize = {width, height};
  sdlProcedure =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GameProcedure)));
}

bool GameWindowGone() { return false; }

SDL_Window* GameWindow() { return registered; }

UINT GameWindowDpi() { return announcedDpi ? announcedDpi : WindowDpi(handle); }

SIZE GameSize() { return gameSize; }

}  // namespace kit::sdl
