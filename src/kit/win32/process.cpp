// The process on Windows: its clock, the requests to end it (console control
// events, the end of the user's session), its standard streams.
#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>

#include "kit/platform.h"
#include "kit/win32/end_request.h"

namespace kit {
namespace {

std::atomic<bool> endRequested{false};

// Runs on a thread of its own: only notes the request; the game thread ends
// the program in order where it waits or polls. TRUE keeps the system from
// ending the process at once (for a console being closed it still does after
// a few seconds, by which time the frame wait has seen the note).
BOOL WINAPI NoteControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: endRequested = true; return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void NoteEndRequest() { endRequested = true; }

std::uint64_t MonotonicNs() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
  const auto perSecond = static_cast<std::uint64_t>(frequency);
  return ticks / perSecond * 1000000000u + ticks % perSecond * 1000000000u / perSecond;
}

void InstallEndSignals() { SetConsoleCtrlHandler(NoteControlEvent, TRUE); }

bool EndSignalReceived() { return endRequested; }

void FillClosedStandardStreams() {
  // A GUI program started from Explorer has no standard streams at all:
  // writes to them would fail on every line.
  if (_fileno(stdin) < 0) static_cast<void>(std::freopen("NUL", "r", stdin));
  if (_fileno(stdout) < 0) static_cast<void>(std::freopen("NUL", "w", stdout));
  if (_fileno(stderr) < 0) static_cast<void>(std::freopen("NUL", "w", stderr));
  // The same bytes as on Linux: a line ends in \n, not \r\n.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace kit
