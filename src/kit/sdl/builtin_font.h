// The font the kit draws with when no TrueType font is in use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "kit/sdl/glyph_font.h"

namespace kit::sdl {

inline constexpr int builtinFirstChar = 32;
inline constexpr int builtinLastChar = 127;
inline constexpr int builtinCharCount = builtinLastChar - builtinFirstChar + 1;
inline constexpr int builtinCellWidth = 8;
inline constexpr int builtinCellHeight = 16;

// One byte per row, top row first, the leftmost pixel in the top bit.
using BuiltinGlyph = std::array<std::uint8_t, builtinCellHeight>;
// 32 to 127, each a cell.
extern const std::array<BuiltinGlyph, builtinCharCount> builtinFontRows;

// Past 127: Latin-1's 160-255 and the other characters of the game's texts.
struct BuiltinExtraGlyph {
  char32_t code;
  BuiltinGlyph rows;
};

// nullptr for a code the font has no cell for.
const BuiltinGlyph* BuiltinGlyphOf(char32_t code);

// The rows' characters in 8 x 16 cells; at a whole factor, each of the
// cells' pixels a square of factor x factor.
class BuiltinFont final : public GlyphFont {
 public:
  explicit BuiltinFont(int factor = 1) : GlyphFont(false), factor_(factor < 1 ? 1 : factor) {}
  int LineHeight() const override;

 protected:
  std::optional<Glyph> Rasterise(char32_t code) override;

 private:
  int factor_;
};

}  // namespace kit::sdl
