// The game's icon for its window, as the window manager shows it in the task
// bar and the window switcher.
#pragma once

#include <array>
#include <cstdint>

namespace kit::sdl {

struct IconImage {
  int size;
  // size x size pixels, row by row, 0xAARRGGBB with straight alpha.
  const std::uint32_t* pixels;
};

// Smallest first.
extern const std::array<IconImage, 4> windowIcon;

}  // namespace kit::sdl
