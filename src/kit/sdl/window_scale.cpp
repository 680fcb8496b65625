#include "kit/sdl/window_scale.h"

#include <algorithm>
#include <string_view>

namespace kit::sdl {
namespace {

// 0 when the value asks for no scale.
int ScaleAsked(const char* value) {
  if (!value) return 0;
  const std::string_view text(value);
  return text.size() == 1 && text[0] >= '1' && text[0] <= '0' + largestScale ? text[0] - '0' : 0;
}

bool Fits(PixelSize game, int scale, const ScreenFacts& screen) {
  return !screen.bounded || (game.width * scale + screen.frame.width <= screen.usable.width &&
                             game.height * scale + screen.frame.height <= screen.usable.height);
}

}  // namespace

int DecideScale(const AskedScale& asked, PixelSize game, const ScreenFacts& screen) {
  const int wanted = ScaleAsked(asked.value);
  // The tests draw every scale on the dummy driver's small pretend screen.
  if (wanted && !asked.onScreen) return wanted;
  int scale = wanted ? wanted : std::clamp(screen.desktop, 1, largestScale);
  while (scale > 1 && !Fits(game, scale, screen)) --scale;
  return scale;
}

}  // namespace kit::sdl
