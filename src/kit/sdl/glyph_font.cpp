#include "kit/sdl/glyph_font.h"

#include <algorithm>
#include <cmath>

#include "kit/sdl/builtin_font.h"

namespace kit::sdl {
namespace {

// The game's strings are UTF-16; a surrogate pair is one character.
template <class Visit>
void ForEachCode(std::u16string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    visit(code);
  }
}

}  // namespace

GlyphFont::~GlyphFont() {
  for (auto& [code, glyph] : glyphs_) {
    if (glyph && glyph->texture) SDL_DestroyTexture(glyph->texture);
  }
}

Glyph* GlyphFont::Find(char32_t code) {
  auto found = glyphs_.find(code);
  if (found == glyphs_.end()) found = glyphs_.emplace(code, Rasterise(code)).first;
  return found->second ? &*found->second : nullptr;
}

int GlyphFont::MeasureWidth(std::u16string_view text) {
  int width = 0;
  ForEachCode(text, [&](char32_t code) {
    if (const Glyph* glyph = Find(code)) width += glyph->advance;
  });
  return width;
}

SDL_Texture* GlyphFont::TextureOf(Glyph& glyph, SDL_Renderer* renderer) {
  if (glyph.texture) return glyph.texture;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, glyph.width, glyph.height);
  if (!texture) return nullptr;
  // White everywhere, so that the colour mod alone gives the ink.
  std::vector<Uint32> pixels(glyph.coverage.size());
  std::transform(glyph.coverage.begin(), glyph.coverage.end(), pixels.begin(),
                 [](std::uint8_t alpha) { return (Uint32{alpha} << 24) | 0x00FFFFFFu; });
  SDL_UpdateTexture(texture, nullptr, pixels.data(), glyph.width * static_cast<int>(sizeof(Uint32)));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  glyph.texture = texture;
  glyph.coverage = {};
  return texture;
}

void GlyphFont::Draw(SDL_Renderer* renderer, std::u16string_view text, float x, float y, Scale scale, float degrees,
                     SDL_Color color) {
  int pen = 0;
  ForEachCode(text, [&](char32_t code) {
    Glyph* glyph = Find(code);
    if (!glyph) return;
    SDL_Texture* texture = glyph->width > 0 && glyph->height > 0 ? TextureOf(*glyph, renderer) : nullptr;
    if (texture) {
      SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
      // The image's corners about (x, y), scaled; a negative scale mirrors.
      const float x0 = static_cast<float>(pen + glyph->left) * scale.x;
      const float x1 = static_cast<float>(pen + glyph->left + glyph->width) * scale.x;
      const float y0 = static_cast<float>(glyph->top) * scale.y;
      const float y1 = static_cast<float>(glyph->top + glyph->height) * scale.y;
      const SDL_FRect target{x + std::min(x0, x1), y + std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
      const int flip = (x1 < x0 ? SDL_FLIP_HORIZONTAL : 0) | (y1 < y0 ? SDL_FLIP_VERTICAL : 0);
      if (degrees == 0 && flip == 0) {
        SDL_RenderCopyF(renderer, texture, nullptr, &target);
      } else {
        const SDL_FPoint origin{x - target.x, y - target.y};
        SDL_RenderCopyExF(renderer, texture, nullptr, &target, degrees, &origin, static_cast<SDL_RendererFlip>(flip));
      }
    }
    pen += glyph->advance;
  });
}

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
      glyph.coverage.push_back((row << column) & 0x80 ? 255 : 0);
    }
  }
  return glyph;
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::Open(FT_Library library, const std::string& path, int pixelSize,
                                                 bool smooth) {
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
  // Bitmap fonts offer only some sizes.
  int size = pixelSize;
  while (size > 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) --size;
  if (size <= 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(face, smooth));
}

TrueTypeFont::TrueTypeFont(FT_Face face, bool smooth)
    : GlyphFont(smooth),
      face_(face),
      ascender_(static_cast<int>(face->size->metrics.ascender >> 6)),
      lineHeight_(static_cast<int>(face->size->metrics.height >> 6)) {}

TrueTypeFont::~TrueTypeFont() { FT_Done_Face(face_); }

std::optional<Glyph> TrueTypeFont::Rasterise(char32_t code) {
  const FT_UInt index = FT_Get_Char_Index(face_, code);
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
        glyph.coverage.push_back(static_cast<std::uint8_t>(line[column] * 255 / (bitmap.num_grays - 1)));
      } else {
        glyph.coverage.push_back((line[column / 8] << (column % 8)) & 0x80 ? 255 : 0);
      }
    }
  }
  return glyph;
}

}  // namespace kit::sdl
