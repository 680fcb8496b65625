// One size of an icon, as a window system takes it.
#pragma once

#include <cstdint>

namespace kit::sdl {

struct IconImage {
  int size;
  // size x size pixels, row by row, 0xAARRGGBB with straight alpha.
  const std::uint32_t* pixels;
};

}  // namespace kit::sdl
