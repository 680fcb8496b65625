// The density of a window and what its frame takes. The per-window calls
// are looked up: Windows before 10 1607 lacks them, and there the desktop's
// density is every window's.
#include "kit/platforms/windows/window_dpi.h"

#include <algorithm>

namespace kit::sdl {
namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

template <typename Function>
Function User32(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The system's frame around rect at that density.
bool Adjust(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjust = User32<AdjustForDpi>("AdjustWindowRectExForDpi");
  return adjust ? adjust(&rect, style, FALSE, exStyle, dpi) : AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto forWindow = User32<DpiForWindow>("GetDpiForWindow");
  if (forWindow) {
    if (const UINT dpi = forWindow(window)) return dpi;
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT DrawnDpi(UINT dpi) { return std::min<UINT>(dpi, USER_DEFAULT_SCREEN_DPI * largestScale); }

SIZE OuterSize(DWORD style, DWORD exStyle, UINT dpi, SIZE client) {
  RECT rect{0, 0, client.cx, client.cy};
  if (!Adjust(rect, style, exStyle, DrawnDpi(dpi))) return client;
  return {rect.right - rect.left, rect.bottom - rect.top};
}

bool FrameHolds(DWORD style, DWORD exStyle, UINT dpi, SIZE client) {
  RECT rect{0, 0, client.cx, client.cy};
  // Nothing measured, nothing against it.
  if (!Adjust(rect, style, exStyle, dpi)) return true;
  constexpr long long largestSide = 32767;
  // Wider than a LONG may hold where the system's sums overflowed.
  const long long width = static_cast<long long>(rect.right) - rect.left;
  const long long height = static_cast<long long>(rect.bottom) - rect.top;
  return rect.left <= 0 && rect.top <= 0 && width >= client.cx && height >= client.cy && width <= largestSide &&
         height <= largestSide;
}

SIZE OuterSize(HWND window, UINT dpi, SIZE client) {
  return OuterSize(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), dpi, client);
}

PixelSize FrameAt(HWND window, UINT dpi) {
  const SIZE frame = OuterSize(window, dpi, {0, 0});
  return {static_cast<int>(frame.cx), static_cast<int>(frame.cy)};
}

}  // namespace kit::sdl
