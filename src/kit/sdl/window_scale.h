// How many device pixels make one of the game's, each way: the window is
// that many times the game's size and everything in it is drawn that much
// larger, sharp; the game sees its own pixels only.
#pragma once

namespace kit::sdl {

inline constexpr int largestScale = 3;

struct PixelSize {
  int width = 0;
  int height = 0;
};

// What the window system says of the screen a window is on (or is about
// to be on), in device pixels.
struct ScreenFacts {
  int desktop = 1;       // the desktop's scale there (DesktopScale)
  bool bounded = false;  // whether usable limits the window's size
  PixelSize usable;      // the area of the screen a window can take
  PixelSize frame;       // what the window's frame adds to its size
};

// SEVENDOWN_SCALE's value (or null), and whether the window is on a real
// screen: SDL's dummy driver has none, and there the scale asked is taken
// as it is, whatever size its pretend screen has.
struct AskedScale {
  const char* value = nullptr;
  bool onScreen = true;
};

// The scale of a window of game pixels: the one asked ("1", "2" or "3";
// anything else is not asked), else the desktop's rounded into 1 to 3; on a
// real screen lowered until the window with its frame fits the usable area.
int DecideScale(const AskedScale& asked, PixelSize game, const ScreenFacts& screen);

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
