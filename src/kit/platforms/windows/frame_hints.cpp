// The frames' hints on Windows, where a window SDL makes without
// SDL_WINDOW_RESIZABLE already has no maximise button and no sizing border:
// what is left is the box's owner, and no frame at all where the system's
// cannot hold the window (HoldFrame). A box is owned by the game's window,
// as a dialog is, so that it goes with it (minimised, brought back, above
// it); SDL 2.26 gives it a hidden owner of its own instead, and cannot make
// it modal for the game's.
#include <windows.h>

#include "kit/platforms/windows/game_window.h"
#include "kit/platforms/windows/window_dpi.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// A box shown disables its owner, as a modal dialog does, so that bringing
// the game's window back (its task bar button, Alt+Tab) brings the box to
// the front with the keyboard. The owner comes back before the box is
// hidden: only then does Windows hand it the keyboard again.
// Its own change of density is answered as the game's window's is.
LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleDensityChange(box, message, wParam, lParam, result)) return result;
  const HWND owner = GetWindow(box, GW_OWNER);
  if (owner && message == WM_SHOWWINDOW) EnableWindow(owner, !wParam);
  if (owner && message == WM_DESTROY) EnableWindow(owner, TRUE);
  return CallWindowProcW(State().boxProcedure, box, message, wParam, lParam);
}

}  // namespace

void SetFrameHints(SDL_Window* window, FrameKind kind) {
  HoldFrame(window);
  const HWND box = WindowHandle(window);
  if (kind != FrameKind::dialog || !box) return;
  // Moved and closed only, as on Linux; SDL gives every framed window a
  // minimise button.
  SetWindowLongPtrW(box, GWL_STYLE, GetWindowLongPtrW(box, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX));
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SDL_Window* game = GameWindow();
  const HWND owner = WindowHandle(game);
  if (!owner) return;
  SetWindowLongPtrW(box, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  const auto previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProcedure)));
  if (previous != &BoxProcedure) State().boxProcedure = previous;
  // Centred client area on client area. SDL puts a window's client area, not
  // its frame, where it is asked to: the frame's allowance made for X11
  // window managers would put the box a title bar too high.
  int x = 0, y = 0, width = 0, height = 0, boxWidth = 0, boxHeight = 0;
  SDL_GetWindowPosition(game, &x, &y);
  SDL_GetWindowSize(game, &width, &height);
  SDL_GetWindowSize(window, &boxWidth, &boxHeight);
  SDL_SetWindowPosition(window, x + (width - boxWidth) / 2, y + (height - boxHeight) / 2);
}

// SDL gives its windows' class the exe's own icon at the system's icon
// sizes, which grow with the desktop's density without end: at thousands of
// dots per inch wine hands the X server an icon of thousands of pixels a
// side, more than one request may carry, and the program dies of the X
// error when its window is shown. The class (the boxes' windows are of it
// too) takes the exe's icon at the sizes of the density the game's window
// is drawn for, the largest scale's at most.
void SetWindowIcon(SDL_Window* window, const std::array<IconImage, 4>&) {
  const HWND handle = WindowHandle(window);
  if (!handle) return;
  const UINT dpi = DrawnDpi(DpiOf(window));
  const HINSTANCE exe = GetModuleHandleW(nullptr);
  const auto icon = [&](int side) {
    const int size = MulDiv(side, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    return reinterpret_cast<LONG_PTR>(LoadImageW(exe, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  };
  // Kept for the process: the class holds them for every window of it.
  if (const LONG_PTR big = icon(32)) SetClassLongPtrW(handle, GCLP_HICON, big);
  if (const LONG_PTR small = icon(16)) SetClassLongPtrW(handle, GCLP_HICONSM, small);
}

}  // namespace kit::sdl
