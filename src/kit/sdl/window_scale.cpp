/*
 * Settles the drawing scale: a valid request wins outright, otherwise the desktop's is clamped and
 * lowered until it fits.
 */
#include "kit/sdl/window_scale.h"

#include <algorithm>
#include <string_view>

namespace kit::sdl {

int ChooseScale(const char* asked, int desktop, const std::function<bool(int)>& fits) {
  if (asked) {
    const std::string_view value(asked);
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '0' + largestScale) return value[0] - '0';
  }
  int scale = std::clamp(desktop, 1, largestScale);
  while (scale > 1 && fits && !fits(scale)) --scale;
  // 1 is the floor, taken without asking fits.
  return scale;
}

}  // namespace kit::sdl
