// The font the kit draws with when no TrueType font is in use.
#pragma once

#include <optional>

#include "kit/sdl/glyph_font.h"

namespace kit::sdl {

// The built-in cells (builtin_glyph_lookup.h), 8 x 16; at a whole factor,
// each of the cells' pixels a square of factor x factor.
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
