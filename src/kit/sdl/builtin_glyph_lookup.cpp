/*
 * Finds a character's cell, directly by index in the contiguous range and otherwise by binary
 * search, which needs the extra glyphs sorted by ascending code.
 */
#include "kit/sdl/builtin_glyph_lookup.h"

#include <algorithm>

namespace kit::sdl {

const BuiltinGlyph* BuiltinGlyphOf(char32_t code) {
  if (code >= builtinRowsFirstChar && code <= builtinRowsLastChar) return &builtinFontRows[code - builtinRowsFirstChar];
  const auto found = std::lower_bound(builtinExtraGlyphs.begin(), builtinExtraGlyphs.end(), code,
                                      [](const BuiltinExtraGlyph& glyph, char32_t c) { return glyph.code < c; });
  // lower_bound may stop at a larger code.
  return found != builtinExtraGlyphs.end() && found->code == code ? &found->rows : nullptr;
}

}  // namespace kit::sdl
