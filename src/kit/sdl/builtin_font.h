// The font the kit draws with when no TrueType font is in use.
#pragma once

#include <array>
#include <cstdint>

namespace kit::sdl {

inline constexpr int builtinFirstChar = 32;
inline constexpr int builtinLastChar = 127;
inline constexpr int builtinCharCount = builtinLastChar - builtinFirstChar + 1;
inline constexpr int builtinCellWidth = 8;
inline constexpr int builtinCellHeight = 16;

// One byte per row, top row first, the leftmost pixel in the top bit.
using BuiltinGlyph = std::array<std::uint8_t, builtinCellHeight>;
extern const std::array<BuiltinGlyph, builtinCharCount> builtinFontRows;

}  // namespace kit::sdl
