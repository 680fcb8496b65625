// The window's frame at the densities Windows may report, and the scale
// the game takes with it: a density past the largest scale (the desktop's
// LogPixels at 10000, or at 0x7fffffff) is the largest scale that fits,
// not a frame too tall for any screen. The frame of the game's window's
// styles as the system measures it, and where it is too tall for any
// window.
#include "kit/platforms/windows/window_dpi.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "kit/sdl/window_scale.h"

namespace {

using kit::sdl::PixelSize;

// SDL's styles for a window that is not resizable.
constexpr DWORD gameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

PixelSize FrameOf(UINT dpi) {
  const SIZE outer = kit::sdl::OuterSize(gameStyle, 0, dpi, {0, 0});
  return {static_cast<int>(outer.cx), static_cast<int>(outer.cy)};
}

TEST(WindowDpi, APastTheLargestScaleIsTheLargestScaleThatFits) {
  const PixelSize largest = FrameOf(288);
  ASSERT_GT(largest.height, 0);
  struct Case {
    UINT dpi;
    int width, height;  // the usable area
    int scale;
  };
  const Case cases[] = {
      {96, 1920, 1040, 1},         {192, 1920, 1040, 2},        {288, 3840, 2080, 3},
      {288, 1920, 1040, 2},        {288, 1024, 728, 1},  // 3 asked, only 1 fits: two steps down
      {10000, 3840, 2080, 3},      {10000, 1920, 1040, 2},      {10000, 1024, 728, 1},
      {0x7fffffff, 3840, 2080, 3}, {0x7fffffff, 1920, 1040, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi on " << c.width << " x " << c.height);
    const PixelSize frame = FrameOf(c.dpi);
    if (c.dpi >= 288) {
      EXPECT_EQ(frame.width, largest.width);
      EXPECT_EQ(frame.height, largest.height);
    }
    const SIZE outer = kit::sdl::OuterSize(gameStyle, 0, c.dpi, {720 * c.scale, 340 * c.scale});
    EXPECT_EQ(outer.cx, 720 * c.scale + frame.width);
    EXPECT_EQ(outer.cy, 340 * c.scale + frame.height);
    const int desktop = kit::sdl::ScaleOfDpi(c.dpi);
    EXPECT_EQ(kit::sdl::DecideScale({nullptr, true}, {720, 340}, {desktop, true, {c.width, c.height}, frame}), c.scale);
  }
}

// Past 32767 px a side a window's size no longer fits a message: there the
// game's window goes without a frame. Only the system's own frame counts,
// at the density as it is; a window without one always holds.
TEST(WindowDpi, TheSystemsFrameHoldsAWindowUpTo32767PxASide) {
  const SIZE frame = kit::sdl::OuterSize(gameStyle, 0, 96, {0, 0});
  ASSERT_GT(frame.cy, 0);
  constexpr DWORD frameless = gameStyle & ~static_cast<DWORD>(WS_CAPTION);
  struct Case {
    DWORD style;
    UINT dpi;
    SIZE client;
    bool holds;
  };
  const Case cases[] = {
      {gameStyle, 96, {2160, 1020}, true},
      {gameStyle, 288, {2160, 1020}, true},
      {gameStyle, 10000, {2160, 1020}, true},  // a title bar of 1882 px
      {gameStyle, 0x7fffffff, {720, 340}, false},
      {frameless, 0x7fffffff, {2160, 1020}, true},
      {gameStyle, 96, {32767 - frame.cx, 32767 - frame.cy}, true},
      {gameStyle, 96, {720, 32768 - frame.cy}, false},
      {gameStyle, 96, {32768 - frame.cx, 340}, false},
      {frameless, 96, {32767, 32767}, true},
      {frameless, 96, {32768, 340}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.client.cx << " x " << c.client.cy
                                    << (c.style == frameless ? " without a frame" : ""));
    EXPECT_EQ(kit::sdl::FrameHolds(c.style, 0, c.dpi, c.client), c.holds);
  }
}

}  // namespace
