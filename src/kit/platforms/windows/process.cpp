// The process on Windows: its clock, the requests to end it (console control
// events, the end of the user's session), its standard streams.
#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>

#include "kit/platform.h"
#include "kit/platforms/windows/end_request.h"

namespace kit {
namespace {

std::atomic<bool> endRequested{false};

// Runs on a thread of its own and notes the request; the game thread ends
// the program in order where it waits or polls. For Ctrl+C and Ctrl+Break,
// TRUE lets the process go on to do so. For a closed console, logoff and
// shutdown the system ends the process as soon as the handler returns, so it
// does not: the game thread's exit ends this thread too, and the system's own
// time limit (about 5 s for a closed console) still holds.
BOOL WINAPI NoteControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: endRequested = true; return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      endRequested = true;
      Sleep(INFINITE);
      return TRUE;
    default: return FALSE;
  }
}

using QueryThread = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
constexpr int threadStartAddress = 9;  // ThreadQuerySetWin32StartAddress

// wine turns SIGINT (kill -INT, Ctrl+C in the terminal that started it)
// into a thread started at its ntdll's __wine_ctrl_routine, which calls the
// console handlers only in a process with a console: this GUI program,
// started from a terminal, has none, and the request would be lost. The
// thread is still started, so the loader tells the program of it first:
// that start is the Ctrl+C. Windows has no such routine.
void NTAPI NoteWineInterrupt(PVOID /*module*/, DWORD reason, PVOID /*reserved*/) {
  if (reason != DLL_THREAD_ATTACH) return;
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll) return;
  const auto* interrupt = reinterpret_cast<const void*>(GetProcAddress(ntdll, "__wine_ctrl_routine"));
  const auto query =
      reinterpret_cast<QueryThread>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationThread")));
  if (!interrupt || !query) return;
  void* start = nullptr;
  if (query(GetCurrentThread(), threadStartAddress, &start, sizeof start, nullptr) == 0 && start == interrupt)
    endRequested = true;
}

}  // namespace

// Called by the loader for every thread started, before the thread runs.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK sevenDownThreadStart =
    NoteWineInterrupt;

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

BOOL WINAPI OnConsoleControl(DWORD event) { return NoteControlEvent(event); }

void InstallEndSignals() { SetConsoleCtrlHandler(NoteControlEvent, TRUE); }

bool EndSignalReceived() { return endRequested; }

// A program that is only ever ended has nothing to save before.
bool TakeSaveRequest() { return false; }
bool TakeSaveStoodIn() { return false; }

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
