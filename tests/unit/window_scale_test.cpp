// The one rule for the window's scale, on every platform: the player's
// SEVENDOWN_SCALE or the desktop's, lowered on a real screen until the
// window with its frame fits the usable area; on SDL's dummy driver the
// player's taken as it is.
#include "kit/sdl/window_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::sdl::PixelSize;
using kit::sdl::ScreenFacts;

// The window's content at scale 1. A scale s needs s * 720 plus the frame's width by s * 340 plus
// its height, the frame added once and not multiplied.
constexpr PixelSize game{720, 340};
// What the kit allows on X11 for a frame it cannot see yet, and Windows
// 10's frame of a fixed window at 100 % and 200 %.
constexpr PixelSize x11Frame{16, 48};
constexpr PixelSize frame100{16, 39};
// At scale 2 the window takes 2 * 720 + 32 = 1472 by 2 * 340 + 78 = 758. The table tries exactly
// that area, then one pixel less each way, where the scale must drop to 1.
constexpr PixelSize frame200{32, 78};

// A screen whose usable area counts as a limit, even when it is 0 x 0: the flag and not the size
// tells it from Unbounded, so no room gives 1 and no limit leaves the 3.
ScreenFacts Screen(int desktop, int width, int height, PixelSize frame) {
  return {desktop, true, {width, height}, frame};
}
ScreenFacts Unbounded(int desktop) { return {desktop, false, {}, {}}; }

// One row of the table: a null asked means no wish of the player's, and an empty one must come out
// the same. With onScreen false only the player's scale escapes the fit; the desktop's 3 on 1024 x
// 768 still drops to 1.
struct Case {
  const char* what;
  const char* asked;
  bool onScreen;
  ScreenFacts screen;
  int scale;
};

TEST(WindowScale, TheAskedOrTheDesktopsAsFarAsTheWindowFits) {
  // A desktop's scale out of range is pulled into 1 to 3 (7 gives 3, 0 gives 1), but a player's is
  // dropped for the desktop's. The rows for bad wishes pick a desktop that shows the difference:
  // "4" on a 200 % desktop must give 2, where clamping would give 3, and "2x" at 100 % must give
  // 1, where reading only its first digit would give 2.
  const Case cases[] = {
      {"the plain desktop", nullptr, true, Screen(1, 3840, 2160, x11Frame), 1},
      {"a 200 % desktop", nullptr, true, Screen(2, 3840, 2160, x11Frame), 2},
      {"a 300 % desktop", nullptr, true, Screen(3, 3840, 2160, x11Frame), 3},
      {"300 % where only 2 fits", nullptr, true, Screen(3, 1920, 1080, x11Frame), 2},
      {"200 % where only 1 fits", nullptr, true, Screen(2, 1024, 768, x11Frame), 1},
      {"300 % where only 1 fits: two steps down", nullptr, true, Screen(3, 1024, 768, x11Frame), 1},
      {"a desktop above 3", nullptr, true, Screen(7, 3840, 2160, x11Frame), 3},
      {"a desktop below 1", nullptr, true, Screen(0, 3840, 2160, x11Frame), 1},
      {"exactly room for the frame", nullptr, true, Screen(2, 1472, 758, frame200), 2},
      {"a pixel too narrow", nullptr, true, Screen(2, 1471, 758, frame200), 1},
      {"a pixel too low", nullptr, true, Screen(2, 1472, 757, frame200), 1},
      {"the frame alone leaves no room", nullptr, true, Screen(2, 1440, 680, frame200), 1},
      {"a laptop's 1366 x 728 at 200 %", nullptr, true, Screen(2, 1366, 728, frame200), 1},
      {"1920 x 1040 at 300 %: 2 fits, 3 does not", nullptr, true, Screen(3, 1920, 1040, frame200), 2},
      {"no room at all still draws", nullptr, true, Screen(2, 0, 0, frame200), 1},
      {"no limit: the page", nullptr, true, Unbounded(3), 3},
      {"the player's 1 at 200 %", "1", true, Screen(2, 3840, 2160, frame200), 1},
      {"the player's 2 at 100 %", "2", true, Screen(1, 3840, 2160, frame100), 2},
      {"the player's 3 at 100 %", "3", true, Screen(1, 3840, 2160, frame100), 3},
      {"the player's 2 on a 1280 x 800 screen", "2", true, Screen(1, 1280, 800, x11Frame), 1},
      {"the player's 3 where 2 fits", "3", true, Screen(1, 1920, 1080, x11Frame), 2},
      {"the player's 3 on 1024 x 768 at 100 %", "3", true, Screen(1, 1024, 768, frame100), 1},
      {"the player's 3 with no limit", "3", true, Unbounded(1), 3},
      {"the dummy driver: the player's 2 on its 1024 x 768", "2", false, Screen(1, 1024, 768, x11Frame), 2},
      {"the dummy driver: the player's 3 on its 1024 x 768", "3", false, Screen(1, 1024, 768, x11Frame), 3},
      {"the dummy driver: the desktop's still fits", nullptr, false, Screen(3, 1024, 768, x11Frame), 1},
      {"0 is not asked", "0", true, Screen(2, 3840, 2160, x11Frame), 2},
      {"4 is not asked", "4", true, Screen(2, 3840, 2160, x11Frame), 2},
      {"2x is not asked", "2x", true, Screen(1, 3840, 2160, x11Frame), 1},
      {"22 is not asked", "22", false, Screen(1, 3840, 2160, x11Frame), 1},
      {"empty is not asked", "", true, Screen(2, 3840, 2160, x11Frame), 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::sdl::DecideScale({c.asked, c.onScreen}, game, c.screen), c.scale) << c.what;
}

// The density over 96, rounded to the nearest whole with halves going up, then held to 1 to 3: 143
// / 96 is 1.49 and gives 1, 144 / 96 is 1.5 and gives 2, 240 / 96 is 2.5 and gives 3. Zero and
// negative densities end at 1.
TEST(WindowScale, TheDesktopsScaleOfADensity) {
  const struct {
    double dpi;
    int scale;
  } densities[] = {{96, 1},  {120, 1}, {143, 1}, {144, 2}, {168, 2}, {192, 2}, {239, 2},
                   {240, 3}, {288, 3}, {384, 3}, {480, 3}, {72, 1},  {0, 1},   {-5, 1}};
  for (const auto& d : densities) EXPECT_EQ(kit::sdl::ScaleOfDpi(d.dpi), d.scale) << d.dpi << " dpi";
}

}  // namespace
