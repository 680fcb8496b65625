// How many device pixels make one of the game's, each way: the window is
// that many times the game's size and everything in it is drawn that much
// larger, sharp; the game sees its own pixels only.
#pragma once

#include <functional>

namespace kit::sdl {

inline constexpr int largestScale = 3;

// SEVENDOWN_SCALE ("1", "2" or "3") as the player asked, whatever the
// screen; else the desktop's scale (rounded to a whole one, 1 to 3), or the
// largest below it at which fits says the window fits the screen. Anything
// else in the variable is not asked.
int ChooseScale(const char* asked, int desktop, const std::function<bool(int)>& fits);

// A device coordinate as the game's: divided by the scale, rounded down, so
// that every device pixel of a game pixel is that pixel.
inline int GameCoordinate(int device, int scale) {
  const int quotient = device / scale;
  return device % scale < 0 ? quotient - 1 : quotient;
}

// The desktop's scale for a density in dots per inch, 96 being 1.
inline int ScaleOfDpi(double dpi) {
  const double scale = dpi / 96.0;
  if (!(scale >= 1.5)) return 1;
  return scale >= largestScale - 0.5 ? largestScale : static_cast<int>(scale + 0.5);
}

}  // namespace kit::sdl
