// A glyph's coverage stretched to another size as SDL 2 stretches a smooth
// texture where it has SSE2 (the desktop's builds): linearly, with 7-bit
// weights, rounded once after both directions. SDL's plain C path (the
// browser's build) rounds after each direction, a grey level off here and
// there; done here, every platform draws the desktop's pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::sdl {

// coverage holds width × height bytes, row by row; the result toWidth ×
// toHeight. Sizes from 1 to 65535, as SDL takes them.
std::vector<std::uint8_t> StretchCoverage(const std::vector<std::uint8_t>& coverage, int width, int height, int toWidth,
                                          int toHeight);

}  // namespace kit::sdl
