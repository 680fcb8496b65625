// The message boxes' icons, rasterised by the kit at the size they are shown
// at, so they stay crisp where a scaled bitmap would blur.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::sdl {

enum class Icon {
  information,  // a blue disc with a white "i"
  warning,      // an amber triangle with a dark "!"
  error,        // a red disc with a white cross
};

// The icons' colours, 0xRRGGBB.
inline constexpr std::uint32_t informationBlue = 0x1E64C8;
inline constexpr std::uint32_t warningAmber = 0xF5B400;
inline constexpr std::uint32_t warningMark = 0x202020;
inline constexpr std::uint32_t errorRed = 0xD22D2D;

// size x size pixels, row by row, 0xAARRGGBB with straight alpha: each
// pixel's coverage by the shapes, sampled 8 x 8 times.
std::vector<std::uint32_t> RasteriseIcon(Icon icon, int size);

}  // namespace kit::sdl
