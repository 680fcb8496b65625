// Watching the window system on Windows: no connection to lose and no X
// errors, but the end of the user's session comes to the window procedure,
// and is noted as a request to end.
#include <windows.h>

#include "kit/platforms/windows/end_request.h"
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

}  // namespace

void WatchWindowSystem(void (* /*onLost*/)()) {
  // Once, for the thread that makes the windows.
  static const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchSessionEnd, nullptr, GetCurrentThreadId());
  static_cast<void>(hook);
}

}  // namespace kit::sdl
