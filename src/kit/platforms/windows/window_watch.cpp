// Watching the window system on Windows: no connection to lose and no X
// errors, but the end of the user's session comes to the window procedure,
// and is noted as a request to end. No other client can destroy the game's
// window behind SDL's back; it is remembered as its boxes' owner, and its
// procedure is ours before SDL's for a change of density.
#include <windows.h>

#include "kit/platforms/windows/end_request.h"
#include "kit/platforms/windows/game_window.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// SDL's message hook sees only what is posted, so a hook on the thread's
// sent messages.
LRESULT CALLBACK WatchSessionEnd(int code, WPARAM sent, LPARAM message) {
  if (code == HC_ACTION) {
    const auto* seen = reinterpret_cast<const CWPSTRUCT*>(message);
    if (seen->message == WM_ENDSESSION ? seen->wParam != 0 : seen->message == WM_QUERYENDSESSION) NoteEndRequest();
  }
  return CallNextHookEx(nullptr, code, sent, message);
}

LRESULT CALLBACK GameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleDensityChange(window, message, wParam, lParam, result)) return result;
  return CallWindowProcW(State().sdlProcedure, window, message, wParam, lParam);
}

}  // namespace

// One window system.
bool StartVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

void WatchWindowSystem(void (* /*onLost*/)()) {
  // Once, for the thread that makes the windows.
  static const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchSessionEnd, nullptr, GetCurrentThreadId());
  static_cast<void>(hook);
}

void RegisterGameWindow(SDL_Window* window) {
  WindowState& state = State();
  ScaledWindow& game = state.game;
  if (game.handle && state.sdlProcedure && IsWindow(game.handle))
    SetWindowLongPtrW(game.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.sdlProcedure));
  game = {window, WindowHandle(window), {}, 0, false};
  state.sdlProcedure = nullptr;
  if (!game.handle) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  game.size = {width, height};
  state.sdlProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(game.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GameProcedure)));
}

bool GameWindowGone() { return false; }

}  // namespace kit::sdl
