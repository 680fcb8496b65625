// The game's window and its box as Windows knows them: their handles, and
// a change of density for either (the window dragged to a screen of
// another, or the screen's scale changed). The game's window's procedure
// is window_watch.cpp's, the box's frame_hints.cpp's.
#include "kit/platforms/windows/game_window.h"

#include <SDL_syswm.h>

#include "kit/platforms/windows/window_dpi.h"
#include "kit/sdl/screen_scale.h"
#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace kit::sdl {
namespace {

ScaledWindow* Registered(HWND handle) {
  WindowState& state = State();
  if (handle && handle == state.game.handle) return &state.game;
  if (handle && handle == state.box.handle) return &state.box;
  return nullptr;
}

ScaledWindow* Registered(SDL_Window* window) {
  WindowState& state = State();
  if (window && window == state.game.window) return &state.game;
  if (window && window == state.box.window) return &state.box;
  return nullptr;
}

}  // namespace

bool HandleDensityChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  ScaledWindow* scaled = Registered(window);
  if (!scaled) return false;
  switch (message) {
    case WM_GETDPISCALEDSIZE: {
      // Asked while the window is dragged onto a screen of another density:
      // the size at the scale the kit will take once WM_DPICHANGED has
      // announced that density, so that the rectangle the change suggests
      // is the game's (SDL's answer keeps the size it has).
      const auto dpi = static_cast<UINT>(wParam);
      const SIZE size = scaled->size;
      const int scale = DecideScale(PlayersScale(), {static_cast<int>(size.cx), static_cast<int>(size.cy)},
                                    FactsOnScreen(scaled->window, ScaleOfDpi(dpi), FrameAt(window, dpi)));
      *reinterpret_cast<SIZE*>(lParam) = OuterSize(window, dpi, {size.cx * scale, size.cy * scale});
      result = TRUE;
      return true;
    }
    case WM_DPICHANGED: {
      // The window takes the place and size Windows suggests, and the kit
      // draws at the new scale from the next frame on (it asks
      // DesktopScale again).
      scaled->announcedDpi = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      if (suggested) {
        scaled->takingSuggestion = true;
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        scaled->takingSuggestion = false;
      }
      SDL_Event changed{};
      changed.type = SDL_WINDOWEVENT;
      changed.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
      changed.window.windowID = SDL_GetWindowID(scaled->window);
      changed.window.data1 = SDL_GetWindowDisplayIndex(scaled->window);
      SDL_PushEvent(&changed);
      result = 0;
      return true;
    }
    case WM_GETMINMAXINFO:
      // SDL holds a window of fixed size at the size it has: the size
      // suggested would be refused.
      if (!scaled->takingSuggestion) return false;
      result = 0;
      return true;
    default: return false;
  }
}

// Without a frame the window is its client area at every density, so SDL
// sizes and places it right from then on. Wine shows it undecorated: it
// takes the X window to be the window less the system's frame, so no title
// bar can be had where that frame is taller than any window.
void HoldFrame(SDL_Window* window) {
  const HWND handle = WindowHandle(window);
  if (!handle) return;
  int width = 0, height = 0, x = 0, y = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GetWindowPosition(window, &x, &y);
  const auto style = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE));
  if (FrameHolds(style, exStyle, WindowDpi(handle), {width * largestScale, height * largestScale})) return;
  constexpr DWORD frame = WS_CAPTION | WS_THICKFRAME;
  constexpr DWORD exFrame = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
  SetWindowLongW(handle, GWL_STYLE, static_cast<LONG>(style & ~frame));
  SetWindowLongW(handle, GWL_EXSTYLE, static_cast<LONG>(exStyle & ~exFrame));
  // Where and as large as SDL asked for the client area, which it is now.
  SetWindowPos(handle, nullptr, x, y, width, height, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND WindowHandle(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS ? info.info.win.window
                                                                                             : nullptr;
}

WindowState& State() {
  static WindowState state;
  return state;
}

SDL_Window* GameWindow() { return State().game.window; }

UINT DpiOf(SDL_Window* window) {
  const ScaledWindow* scaled = Registered(window);
  if (scaled && scaled->announcedDpi) return scaled->announcedDpi;
  return WindowDpi(WindowHandle(window));
}

}  // namespace kit::sdl
