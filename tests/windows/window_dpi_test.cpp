// The game's scale on Windows for a screen's density and room: the
// density's scale rounded, lowered until the window with its frame fits the
// work area, and the player's SEVENDOWN_SCALE whatever the screen.
#include "kit/platforms/windows/window_dpi.h"

#include <gtest/gtest.h>

namespace {

constexpr SIZE game{720, 340};
// A roomy 4K screen, and Windows 10's frame of a fixed window at 200 %:
// 1440 x 680 plus the frame is 1472 x 758.
constexpr kit::sdl::ScreenRoom roomy{{16, 39}, {3840, 2110}};
constexpr kit::sdl::ScreenRoom frame200(LONG workWidth, LONG workHeight) { return {{32, 78}, {workWidth, workHeight}}; }

struct Case {
  const char* what;
  const char* asked;
  UINT dpi;
  kit::sdl::ScreenRoom room;
  int scale;
};

TEST(WindowDpi, ScaleForTheDensityAndTheRoom) {
  const Case cases[] = {
      {"plain density", nullptr, 96, roomy, 1},
      {"125 % rounds down", nullptr, 120, roomy, 1},
      {"150 % rounds up", nullptr, 144, roomy, 2},
      {"175 %", nullptr, 168, roomy, 2},
      {"200 %", nullptr, 192, roomy, 2},
      {"250 % rounds up", nullptr, 240, roomy, 3},
      {"300 %", nullptr, 288, roomy, 3},
      {"400 % is at most 3", nullptr, 384, roomy, 3},
      {"below the plain density", nullptr, 72, roomy, 1},
      {"exactly room for the frame", nullptr, 192, frame200(1472, 758), 2},
      {"a pixel too narrow", nullptr, 192, frame200(1471, 758), 1},
      {"a pixel too low", nullptr, 192, frame200(1472, 757), 1},
      {"a laptop's 1366 x 728 at 200 %", nullptr, 192, frame200(1366, 728), 1},
      {"1920 x 1040 at 300 %: 2 fits, 3 does not", nullptr, 288, frame200(1920, 1040), 2},
      {"no room at all still draws", nullptr, 192, frame200(0, 0), 1},
      {"the player's 1 at 200 %", "1", 192, roomy, 1},
      {"the player's 3 at the plain density, on a small screen", "3", 96, frame200(1024, 768), 3},
      {"the player's 2 on a screen too small for it", "2", 96, frame200(800, 600), 2},
      {"0 is not asked", "0", 192, roomy, 2},
      {"4 is not asked", "4", 192, roomy, 2},
      {"2x is not asked", "2x", 96, roomy, 1},
      {"empty is not asked", "", 192, roomy, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::sdl::ScaleAt(c.asked, c.dpi, game, c.room), c.scale) << c.what;
}

}  // namespace
