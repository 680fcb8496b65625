// The desktop's scale on X11 (also XWayland): Xft.dpi in the resource
// database on the root window, which desktops set from their scaling
// setting and toolkits read. SDL 2.26 reads it only with XRandR off, and
// its XRandR figures are 0 mm under a virtual server: read here.
//
// On Wayland it is the output's whole scale, which SDL gives a window made
// with SDL_WINDOW_ALLOW_HIGHDPI as its size in pixels against its size in
// the compositor's units (SDL 2 knows no fractional scale).
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "kit/platforms/linux/window_systems.h"
#include "kit/platforms/linux/xft_dpi.h"
#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

double XftDpi(std::string_view resources) {
  constexpr std::string_view name = "Xft.dpi:";
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    if (line.substr(0, name.size()) == name) {
      const std::string value(line.substr(name.size()));
      char* rest = nullptr;
      const double dpi = std::strtod(value.c_str(), &rest);
      if (rest != value.c_str() && dpi > 0) return dpi;
    }
    if (end == std::string_view::npos) break;
    resources.remove_prefix(end + 1);
  }
  return 96;
}

Uint32 ScaledWindowFlags() { return OnWayland() ? SDL_WINDOW_ALLOW_HIGHDPI : 0; }

int DevicePixelsPerUnit(SDL_Window* window) {
  if (!OnWayland() || !window) return 1;
  int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
  return width > 0 && pixelWidth >= width ? std::clamp(pixelWidth / width, 1, largestScale) : 1;
}

int DesktopScale(SDL_Window* window) {
  if (OnWayland()) return DevicePixelsPerUnit(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
  Display* display = info.info.x11.display;
  // Read now, not the copy Xlib took when it connected: xrdb may have
  // changed it since.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  constexpr long longest = 1 << 20;  // in 32-bit units
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, longest, False, XA_STRING, &type,
                         &format, &count, &after, &data) != Success)
    return 1;
  double dpi = 96;
  if (data && type == XA_STRING && format == 8)
    dpi = XftDpi(std::string_view(reinterpret_cast<const char*>(data), count));
  if (data) XFree(data);
  return ScaleOfDpi(dpi);
}

// A title bar and thin borders: the window is sized and placed before the
// window manager frames it, and frames differ from one to the next.
// On Wayland in the compositor's units, as large.
PixelSize WindowFrame(SDL_Window* window) {
  const int unit = DevicePixelsPerUnit(window);
  return {16 * unit, 48 * unit};
}

// One density for every window, a box's as the game's.
void RegisterBoxWindow(SDL_Window*, int, int) {}

}  // namespace kit::sdl
