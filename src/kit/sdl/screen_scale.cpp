#include "kit/sdl/screen_scale.h"

#include <algorithm>

#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// What a window manager's frame adds around a window, at most, as far as
// can be told before there is one: a title bar and thin borders.
constexpr int frameAllowanceX = 16;
constexpr int frameAllowanceY = 48;

// Whether a window of width x height at this scale, with its frame, fits
// the usable area of the screen (one that cannot be asked: fits).
bool FitsScreen(int display, int width, int height, int scale) {
  SDL_Rect usable{};
  if (!UsableScreenArea(display, usable) || usable.w <= 0 || usable.h <= 0) return true;
  return width * scale + frameAllowanceX <= usable.w && height * scale + frameAllowanceY <= usable.h;
}

}  // namespace

int ScaleOnScreen(SDL_Window* window, int width, int height) {
  const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  return ChooseScale(SDL_getenv("SEVENDOWN_SCALE"), DesktopScale(window),
                     [&](int scale) { return FitsScreen(display, width, height, scale); });
}

}  // namespace kit::sdl
