// What Windows sends a per-monitor DPI-aware program's window when it is
// dragged onto a screen of another density: WM_GETDPISCALEDSIZE, asking the
// size it wants there, then WM_DPICHANGED with the density and the rectangle
// suggested, here the window's place with its frame around the game's size
// at the new scale. Sent to the game's window (titled "7Down", owned by no
// other), or with --box to its box (titled so too, owned by the game's),
// whose size in the game's pixels is w x h; status 0 once the answer was
// that size with the new density's frame and the window has taken the
// suggested rectangle, a client area of 720·s x 340·s (the box's w·s x h·s).
//   dpi_change [--box <w> <h>] <dpi> [s]   (s: the scale expected, the density's by default)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace {

using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using DpiForWindow = UINT(WINAPI*)(HWND);

template <typename Function>
Function User32(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

SIZE Extent(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

// The first top-level window titled 7Down that has an owner, or has none.
struct Search {
  bool owned = false;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  wchar_t title[16] = {};
  GetWindowTextW(window, title, 16);
  if (lstrcmpW(title, L"7Down") != 0 || (GetWindow(window, GW_OWNER) != nullptr) != search.owned) return TRUE;
  search.found = window;
  return FALSE;
}

// The message with its pointer into the game's memory, where the data is
// put first and read back after: a pointer passes between processes only
// for the messages the system copies for the receiver.
template <typename Data>
bool SendWithData(HWND window, HANDLE game, UINT message, WPARAM wParam, Data& data, LRESULT& answer) {
  void* there = VirtualAllocEx(game, nullptr, sizeof data, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  bool sent = there && WriteProcessMemory(game, there, &data, sizeof data, nullptr);
  DWORD_PTR result = 0;
  sent = sent &&
         SendMessageTimeoutW(window, message, wParam, reinterpret_cast<LPARAM>(there), SMTO_ABORTIFHUNG, 5000, &result);
  sent = sent && ReadProcessMemory(game, there, &data, sizeof data, nullptr);
  if (there) VirtualFreeEx(game, there, 0, MEM_RELEASE);
  answer = static_cast<LRESULT>(result);
  return sent;
}

}  // namespace

int main(int argc, char** argv) {
  Search search;
  SIZE inGame{720, 340};  // the window's size in the game's pixels
  if (argc > 3 && std::strcmp(argv[1], "--box") == 0) {
    search.owned = true;
    inGame = {std::atoi(argv[2]), std::atoi(argv[3])};
    argv += 3;
    argc -= 3;
  }
  const UINT dpi = argc > 1 ? static_cast<UINT>(std::atoi(argv[1])) : 0;
  const LONG scale = argc > 2 ? std::atoi(argv[2]) : static_cast<LONG>((dpi + 48) / 96);
  if (dpi < 96 || scale < 1 || inGame.cx < 1 || inGame.cy < 1) {
    std::fprintf(stderr, "usage: dpi_change [--box <w> <h>] <dpi of at least 96> [scale]\n");
    return 2;
  }
  EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
  const HWND window = search.found;
  const auto adjust = User32<AdjustForDpi>("AdjustWindowRectExForDpi");
  const auto dpiOf = User32<DpiForWindow>("GetDpiForWindow");
  if (!window || !adjust || !dpiOf) {
    std::fprintf(stderr, "no %s titled 7Down, or no per-monitor DPI calls\n", search.owned ? "box" : "window");
    return 2;
  }
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  const HANDLE game = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
  if (!game) {
    std::fprintf(stderr, "cannot open the game's process: %lu\n", GetLastError());
    return 2;
  }
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  const SIZE client{inGame.cx * scale, inGame.cy * scale};
  RECT place{};
  GetWindowRect(window, &place);

  // Asked with the size it has now, it answers the size at the new scale
  // with the new density's frame.
  RECT wanted{0, 0, client.cx, client.cy};
  adjust(&wanted, style, FALSE, exStyle, dpi);
  SIZE size = Extent(place);
  LRESULT answer = 0;
  if (!SendWithData(window, game, WM_GETDPISCALEDSIZE, dpi, size, answer)) {
    std::fprintf(stderr, "WM_GETDPISCALEDSIZE not delivered: %lu\n", GetLastError());
    return 1;
  }
  if (!answer || size.cx != Extent(wanted).cx || size.cy != Extent(wanted).cy) {
    std::fprintf(stderr, "WM_GETDPISCALEDSIZE answered %ld with %ld x %ld, not %ld x %ld\n", static_cast<long>(answer),
                 size.cx, size.cy, Extent(wanted).cx, Extent(wanted).cy);
    return 1;
  }

  // The frame of the suggestion at the window's own density: Windows
  // suggests the new one's, which is the window's from then on, but a
  // message sent by hand changes nothing of the kind, and wine goes on
  // drawing the frame it had.
  RECT suggested{0, 0, client.cx, client.cy};
  adjust(&suggested, style, FALSE, exStyle, dpiOf(window));
  OffsetRect(&suggested, place.left - suggested.left, place.top - suggested.top);
  RECT sent = suggested;
  if (!SendWithData(window, game, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), sent, answer)) {
    std::fprintf(stderr, "WM_DPICHANGED not delivered: %lu\n", GetLastError());
    return 1;
  }
  CloseHandle(game);
  // The new scale takes effect with the next frame.
  RECT inside{}, outside{};
  for (int tries = 0; tries < 50; ++tries) {
    GetClientRect(window, &inside);
    GetWindowRect(window, &outside);
    if (EqualRect(&outside, &suggested) && Extent(inside).cx == client.cx && Extent(inside).cy == client.cy) break;
    Sleep(100);
  }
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
