// A console the game is started from, as a player's command prompt is: the
// game started on it and, once the file named appears, Ctrl+C pressed on
// it. Status: the game's, or 2 (no Ctrl+C sent) or 3 (the game still
// running 10 s after it).
//   console_end.exe <7down.exe> <go-file>
// Ctrl+C reaches every process on the console; this one ignores it. (wine
// 8.0 sends no Ctrl+Break, and a console closed there ends its processes
// without telling them.)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL WINAPI Ignore(DWORD) { return TRUE; }

int StatusOf(HANDLE process) {
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  return static_cast<int>(status);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: console_end.exe <7down.exe> <go-file>\n");
    return 2;
  }
  // A console of its own, whatever wine gave this program.
  FreeConsole();
  if (!AllocConsole()) {
    std::fprintf(stderr, "no console: %lu\n", GetLastError());
    return 2;
  }
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION game{};
  if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &game)) {
    std::fprintf(stderr, "the game did not start: %lu\n", GetLastError());
    return 2;
  }
  CloseHandle(game.hThread);
  SetConsoleCtrlHandler(Ignore, TRUE);
  while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES) {
    if (WaitForSingleObject(game.hProcess, 50) == WAIT_OBJECT_0) {
      std::fprintf(stderr, "the game ended before Ctrl+C\n");
      return StatusOf(game.hProcess);
    }
  }
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    std::fprintf(stderr, "no Ctrl+C sent: %lu\n", GetLastError());
    TerminateProcess(game.hProcess, 2);
    return 2;
  }
  if (WaitForSingleObject(game.hProcess, 10000) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "the game still runs 10 s after Ctrl+C\n");
    TerminateProcess(game.hProcess, 3);
    return 3;
  }
  return StatusOf(game.hProcess);
}
