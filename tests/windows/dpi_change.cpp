// What Windows sends a per-monitor DPI-aware program's window when it is
// dragged onto a screen of another density: WM_DPICHANGED with the density
// and the rectangle it suggests, here the window's place with its frame
// around the game's size at that density's scale. Sent to the window titled
// "7Down"; status 0 once it has taken the suggested rectangle and a client
// area of 720·s x 340·s.
//   dpi_change <dpi>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using DpiForWindow = UINT(WINAPI*)(HWND);

template <typename Function>
Function User32(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

SIZE Extent(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace

int main(int argc, char** argv) {
  const UINT dpi = argc > 1 ? static_cast<UINT>(std::atoi(argv[1])) : 0;
  if (dpi < 96) {
    std::fprintf(stderr, "usage: dpi_change <dpi of at least 96>\n");
    return 2;
  }
  const HWND window = FindWindowW(nullptr, L"7Down");
  const auto adjust = User32<AdjustForDpi>("AdjustWindowRectExForDpi");
  const auto dpiOf = User32<DpiForWindow>("GetDpiForWindow");
  if (!window || !adjust || !dpiOf) {
    std::fprintf(stderr, "no window titled 7Down, or no per-monitor DPI calls\n");
    return 2;
  }
  const LONG scale = static_cast<LONG>((dpi + 48) / 96);
  const SIZE client{720 * scale, 340 * scale};
  RECT place{};
  GetWindowRect(window, &place);
  // The frame at the window's own density: Windows suggests the new one's,
  // which is the window's from then on, but a message sent by hand changes
  // nothing of the kind, and wine goes on drawing the frame it had.
  RECT suggested{0, 0, client.cx, client.cy};
  adjust(&suggested, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
         static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), dpiOf(window));
  OffsetRect(&suggested, place.left - suggested.left, place.top - suggested.top);

  // The rectangle in the game's memory: a pointer passes between processes
  // only for the messages the system copies for the receiver.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  const HANDLE game = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
  void* there =
      game ? VirtualAllocEx(game, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE) : nullptr;
  if (!there || !WriteProcessMemory(game, there, &suggested, sizeof suggested, nullptr)) {
    std::fprintf(stderr, "cannot put the rectangle into the game's memory: %lu\n", GetLastError());
    return 2;
  }
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(there),
                           SMTO_ABORTIFHUNG, 5000, &answer)) {
    std::fprintf(stderr, "WM_DPICHANGED not delivered: %lu\n", GetLastError());
    return 1;
  }
  // The new scale takes effect with the next frame.
  RECT inside{}, outside{};
  for (int tries = 0; tries < 50; ++tries) {
    GetClientRect(window, &inside);
    GetWindowRect(window, &outside);
    if (EqualRect(&outside, &suggested) && Extent(inside).cx == client.cx && Extent(inside).cy == client.cy) break;
    Sleep(100);
  }
  VirtualFreeEx(game, there, 0, MEM_RELEASE);
  CloseHandle(game);
  std::printf("suggested (%ld, %ld) %ld x %ld, window (%ld, %ld) %ld x %ld, client %ld x %ld\n", suggested.left,
              suggested.top, Extent(suggested).cx, Extent(suggested).cy, outside.left, outside.top, Extent(outside).cx,
              Extent(outside).cy, Extent(inside).cx, Extent(inside).cy);
  if (!EqualRect(&outside, &suggested)) {
    std::fprintf(stderr, "the window did not take the suggested rectangle\n");
    return 1;
  }
  if (Extent(inside).cx != client.cx || Extent(inside).cy != client.cy) {
    std::fprintf(stderr, "the client area is not %ld x %ld\n", client.cx, client.cy);
    return 1;
  }
  return 0;
}
