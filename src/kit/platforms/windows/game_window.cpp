// No other client can destroy the game's window behind SDL's back on
// Windows. The window is remembered as its boxes' owner, and its procedure
// is ours before SDL's for a change of density: the window dragged to a
// screen of another, or the screen's scale changed. A box's window is
// remembered for the same change (its procedure is box_owner.cpp's).
#include "kit/platforms/windows/game_window.h"

#include <SDL_syswm.h>

#include "kit/platforms/windows/window_dpi.h"
#include "kit/sdl/window_system.h"

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace kit::sdl {
namespace {

// A window drawn at a scale of its size in the game's pixels.
struct ScaledWindow {
  SDL_Window* window = nullptr;
  HWND handle = nullptr;
  SIZE size{};            // in the game's pixels
  UINT announcedDpi = 0;  // by the last WM_DPICHANGED
  bool takingSuggestion = false;
};

ScaledWindow game;
ScaledWindow box;
WNDPROC sdlProcedure = nullptr;

ScaledWindow* Registered(HWND handle) {
  if (handle && handle == game.handle) return &game;
  if (handle && handle == box.handle) return &box;
  return nullptr;
}

ScaledWindow* Registered(SDL_Window* window) {
  if (window && window == game.window) return &game;
  if (window && window == box.window) return &box;
  return nullptr;
}

LRESULT CALLBACK GameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleDensityChange(window, message, wParam, lParam, result)) return result;
  return CallWindowProcW(sdlProcedure, window, message, wParam, lParam);
}

}  // namespace

bool HandleDensityChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  ScaledWindow* scaled = Registered(window);
  if (!scaled) return false;
  switch (message) {
    case WM_GETDPISCALEDSIZE: {
      // Asked while the window is dragged onto a screen of another density:
      // the size at that density's scale, so that the rectangle the change
      // suggests is the game's (SDL's answer keeps the size it has).
      const auto dpi = static_cast<UINT>(wParam);
      const SIZE size = scaled->size;
      const int scale = ScaleAt(SDL_getenv("SEVENDOWN_SCALE"), dpi, size, RoomAt(window, dpi, nullptr));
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

HWND WindowHandle(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS ? info.info.win.window
                                                                                             : nullptr;
}

void RegisterGameWindow(SDL_Window* window) {
  if (game.handle && sdlProcedure && IsWindow(game.handle))
    SetWindowLongPtrW(game.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sdlProcedure));
  game = {window, WindowHandle(window), {}, 0, false};
  sdlProcedure = nullptr;
  if (!game.handle) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  game.size = {width, height};
  sdlProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(game.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GameProcedure)));
}

void RegisterBoxWindow(SDL_Window* window, int width, int height) {
  box = {window, WindowHandle(window), {width, height}, 0, false};
  if (!box.handle) box = {};
}

bool GameWindowGone() { return false; }

SDL_Window* GameWindow() { return game.window; }

UINT DpiOf(SDL_Window* window) {
  const ScaledWindow* scaled = Registered(window);
  if (scaled && scaled->announcedDpi) return scaled->announcedDpi;
  return WindowDpi(WindowHandle(window));
}

SIZE GameSizeOf(SDL_Window* window) {
  if (const ScaledWindow* scaled = Registered(window)) return scaled->size;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  return {width, height};
}

}  // namespace kit::sdl
