// What Windows sends a program's windows when the user logs off: asks
// (WM_QUERYENDSESSION), then tells (WM_ENDSESSION). Sent to the window
// titled "7Down"; status 0 once both were delivered, or the window went on
// the first (a program may end on the question already, as the game does).
#include <windows.h>

#include <cstdio>

int main() {
  HWND window = nullptr;
  for (int tries = 0; tries < 50 && !window; ++tries) {
    window = FindWindowW(nullptr, L"7Down");
    if (!window) Sleep(100);
  }
  if (!window) {
    std::fprintf(stderr, "no window titled 7Down\n");
    return 2;
  }
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer)) {
    std::fprintf(stderr, "WM_QUERYENDSESSION not delivered: %lu\n", GetLastError());
    return 1;
  }
  if (!SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer) &&
      IsWindow(window)) {
    std::fprintf(stderr, "WM_ENDSESSION not delivered: %lu\n", GetLastError());
    return 1;
  }
  return 0;
}
