// A TrueType font as FreeType rasterises it, hinted, at one pixel size.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <optional>
#include <string>

#include "kit/sdl/font_lookup.h"
#include "kit/sdl/glyph_font.h"

namespace kit::sdl {

// What a font must draw to be taken: the letters, digits and punctuation of
// the game's texts.
inline constexpr char16_t gameCharacters[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?'\"()<>{}=+/#^|\u00E4\u00F6\u00FC\u00DF";

class TrueTypeFont final : public GlyphFont {
 public:
  // The font for the path the game asks for: the first file FindFontFile
  // comes to that is a font and renders the game's characters; nullptr when
  // none does.
  static std::unique_ptr<TrueTypeFont> Load(FT_Library library, const std::string& requested, int pixelSize,
                                            bool smooth);
  // From a font file's bytes, which the font keeps (FreeType reads them as
  // long as the face lives): a copy from the same bytes reads no file again.
  // nullptr when the bytes are no font or no size from pixelSize down can be
  // set.
  static std::unique_ptr<TrueTypeFont> Open(FT_Library library, std::shared_ptr<const FontBytes> bytes, int pixelSize,
                                            bool smooth);
  // The same face from the same bytes at factor times this one's size, for
  // drawing this font's text on a target factor times the game's size: its
  // glyphs' tops measured from factor times this font's ascent, so that
  // they sit on the line as this font's do. nullptr when the size cannot
  // be set.
  std::unique_ptr<TrueTypeFont> AtScale(FT_Library library, int factor) const;
  ~TrueTypeFont() override;
  int LineHeight() const override { return lineHeight_; }
  int Ascender() const { return ascender_; }
  const std::shared_ptr<const FontBytes>& Bytes() const { return bytes_; }

 protected:
  std::optional<Glyph> Rasterise(char32_t code) override;

 private:
  TrueTypeFont(std::shared_ptr<const FontBytes> bytes, FT_Face face, int size, bool smooth);

  std::shared_ptr<const FontBytes> bytes_;
  FT_Face face_;
  int size_ = 0;  // the pixel size set
  int ascender_ = 0;
  int lineHeight_ = 0;
};

}  // namespace kit::sdl
