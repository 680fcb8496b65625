/*
 * Turns the built-in one-bit cells into coverage glyphs, enlarged by a whole factor; a code
 * without a cell yields nullopt.
 */
#include "kit/sdl/builtin_font.h"

#include <algorithm>

#include "kit/sdl/builtin_glyph_lookup.h"

namespace kit::sdl {

int BuiltinFont::LineHeight() const { return builtinCellHeight * factor_; }

std::optional<Glyph> BuiltinFont::Rasterise(char32_t code) {
  const BuiltinGlyph* cell = BuiltinGlyphOf(code);
  if (!cell) return std::nullopt;
  const BuiltinGlyph& rows = *cell;
  Glyph glyph;
  glyph.advance = builtinCellWidth * factor_;
  // A blank cell keeps its advance but has no size and no coverage.
  if (std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; })) return glyph;
  glyph.width = builtinCellWidth * factor_;
  glyph.height = builtinCellHeight * factor_;
  glyph.coverage.reserve(static_cast<std::size_t>(glyph.width) * glyph.height);
  for (std::uint8_t row : rows) {
    // At factor 2 a row of 0xA0 becomes 255 255 0 0 255 255 and ten zeros, written twice.
    for (int copy = 0; copy < factor_; ++copy) {
      for (int column = 0; column < builtinCellWidth; ++column) {
        glyph.coverage.insert(glyph.coverage.end(), static_cast<std::size_t>(factor_),
                              (row << column) & 0x80 ? 255 : 0);
      }
    }
  }
  return glyph;
}

}  // namespace kit::sdl
