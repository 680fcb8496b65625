// The built-in font's cells by character code. Their rows are generated
// (generated/builtin_font_rows.cpp, by scripts/make_builtin_font.py).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kit::sdl {

inline constexpr int builtinCellWidth = 8;
inline constexpr int builtinCellHeight = 16;

// One byte per row, top row first, the leftmost pixel in the top bit.
using BuiltinGlyph = std::array<std::uint8_t, builtinCellHeight>;

// 32 to 127 (127 blank), each a cell, in a table by code.
inline constexpr int builtinRowsFirstChar = 32;
inline constexpr int builtinRowsLastChar = 127;
inline constexpr int builtinRowsCount = builtinRowsLastChar - builtinRowsFirstChar + 1;
extern const std::array<BuiltinGlyph, builtinRowsCount> builtinFontRows;

// Past 127, up to U+221E: Latin-1's 160-255 and the other characters of the
// game's texts, by code.
struct BuiltinExtraGlyph {
  char32_t code;
  BuiltinGlyph rows;
};
extern const std::span<const BuiltinExtraGlyph> builtinExtraGlyphs;

// nullptr for a code the font has no cell for.
const BuiltinGlyph* BuiltinGlyphOf(char32_t code);

}  // namespace kit::sdl
