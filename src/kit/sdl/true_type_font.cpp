/*
 * Opens font files through FreeType and turns characters into coverage bitmaps of one byte a
 * pixel. Load tries files through Open; AtScale opens a second face over the same shared bytes.
 * The constructor reads the line metrics from the face, so a size has to be set on it first. From
 * then on the object owns the face; before that, a path that gives up on an opened face frees it
 * itself.
 */
#include "kit/sdl/true_type_font.h"

#include <cstdlib>
#include <utility>

namespace kit::sdl {

std::unique_ptr<TrueTypeFont> TrueTypeFont::Load(FT_Library library, const std::string& requested, int pixelSize,
                                                 bool smooth) {
  std::unique_ptr<TrueTypeFont> font;
  const auto serves = [&](const std::string& file) {
    // Each try replaces font, so the one returned is the last tried: this counts on the search
    // ending at the first file accepted.
    font = Open(library, ReadFontFile(file), pixelSize, smooth);
    return font && font->Renders(gameCharacters);
  };
  // After a failed search font may still hold one that opened but lacked characters, hence
  // nullptr.
  if (FindFontFile(requested, FontLookup{serves, SystemFontMatch}).empty()) return nullptr;
  return font;
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::Open(FT_Library library, std::shared_ptr<const FontBytes> bytes,
                                                 int pixelSize, bool smooth) {
  FT_Face face = nullptr;
  if (!library || !bytes ||
      FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face) != 0)
    return nullptr;
  // Bitmap fonts offer only some sizes.
  int size = pixelSize;
  while (size > 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) --size;
  if (size <= 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(bytes), face, size, smooth));
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::AtScale(FT_Library library, int factor) const {
  FT_Face face = nullptr;
  if (!library || FT_New_Memory_Face(library, bytes_->data(), static_cast<FT_Long>(bytes_->size()), 0, &face) != 0)
    return nullptr;
  // Bitmap fonts have no such size: the caller stretches this one's glyphs.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size_ * factor)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  std::unique_ptr<TrueTypeFont> font(new TrueTypeFont(bytes_, face, size_ * factor, Smooth()));
  // The large size's hinting puts its own ascent a pixel or so off the
  // scaled one: the line is this font's.
  font->ascender_ = ascender_ * factor;
  return font;
}

// The metrics come in 64ths of a pixel: an ascender of 832 becomes 13.
TrueTypeFont::TrueTypeFont(std::shared_ptr<const FontBytes> bytes, FT_Face face, int size, bool smooth)
    : GlyphFont(smooth),
      bytes_(std::move(bytes)),
      face_(face),
      size_(size),
      ascender_(static_cast<int>(face->size->metrics.ascender >> 6)),
      lineHeight_(static_cast<int>(face->size->metrics.height >> 6)) {}

// The bytes go after the face, as members do after the body.
TrueTypeFont::~TrueTypeFont() { FT_Done_Face(face_); }

std::optional<Glyph> TrueTypeFont::Rasterise(char32_t code) {
  const FT_UInt index = FT_Get_Char_Index(face_, code);
  // Index 0 means the font lacks the character, told as nullopt; a blank one such as the space is
  // a Glyph with only its advance.
  if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return std::nullopt;
  FT_GlyphSlot slot = face_->glyph;
  Glyph glyph;
  // Hinted, so already whole pixels.
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1;
  if ((!gray && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) || bitmap.width == 0 || bitmap.rows == 0) return glyph;
  glyph.left = slot->bitmap_left;
  // Counted down from the top of the line: ascender 13 and a bitmap top of 10 give 3.
  glyph.top = ascender_ - slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.reserve(static_cast<std::size_t>(glyph.width) * glyph.height);
  const int stride = std::abs(bitmap.pitch);
  for (int row = 0; row < glyph.height; ++row) {
    // A negative pitch stores the rows bottom up.
    const unsigned char* line = bitmap.buffer + (bitmap.pitch >= 0 ? row : glyph.height - 1 - row) * stride;
    for (int column = 0; column < glyph.width; ++column) {
      if (gray) {
        // Stretched to 0..255: with 16 grays, 7 becomes 7 * 255 / 15 = 119.
        glyph.coverage.push_back(static_cast<std::uint8_t>(line[column] * 255 / (bitmap.num_grays - 1)));
      } else {
        // Eight pixels a byte, the leftmost in the highest bit: column 10 is byte 1 shifted left
        // by 2.
        glyph.coverage.push_back((line[column / 8] << (column % 8)) & 0x80 ? 255 : 0);
      }
    }
  }
  return glyph;
}

}  // namespace kit::sdl
