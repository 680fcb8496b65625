// The built-in font's glyphs, made from its rows.
#include <algorithm>

#include "kit/sdl/builtin_font.h"

namespace kit::sdl {

// Expands the built-in font's one-bit rows into coverage of 0 or 255, one byte per pixel, at the
// cell's own size. Codes outside the table yield nullopt, and blank cells only an advance.
int BuiltinFont::LineHeight() const { return builtinCellHeight; }

std::optional<Glyph> BuiltinFont::Rasterise(char32_t code) {
  if (code < builtinFirstChar || code > builtinLastChar) return std::nullopt;
  const BuiltinGlyph& rows = builtinFontRows[code - builtinFirstChar];
  Glyph glyph;
  glyph.advance = builtinCellWidth;
  if (std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; })) return glyph;
  glyph.width = builtinCellWidth;
  glyph.height = builtinCellHeight;
  glyph.coverage.reserve(builtinCellWidth * builtinCellHeight);
  for (std::uint8_t row : rows) {
    for (int column = 0; column < builtinCellWidth; ++column) {
      // Shifting by column brings each pixel to the top bit, left to right.
      glyph.coverage.push_back((row << column) & 0x80 ? 255 : 0);
    }
  }
  return glyph;
}

}  // namespace kit::sdl
