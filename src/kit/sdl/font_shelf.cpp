/*
 * Hands out fonts by id, falling back to the built-in font for an id that was not loaded. Load
 * appends the face and its source bytes in step, so one id finds both; ImagesOf caches enlarged
 * glyphs for one factor at a time, while BoxFonts builds separate fonts from the kept bytes.
 * DropFonts must run before EndFreeType.
 */
#include "kit/sdl/font_shelf.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "kit/sdl/builtin_font.h"
#include "kit/sdl/true_type_font.h"

namespace kit::sdl {

FontShelf::FontShelf() : builtin_(std::make_unique<BuiltinFont>()) {}

FontShelf::~FontShelf() = default;

void FontShelf::StartFreeType() {
  if (FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
}

Font FontShelf::Load(const std::string& path, int pixelSize, bool smooth) {
  auto font = TrueTypeFont::Load(freetype_, path, pixelSize, smooth);
  if (!font) return noFont;
  // Bytes() has to be read before the move below empties font.
  sources_.emplace_back(font->Bytes(), pixelSize);
  fonts_.push_back(std::move(font));
  // The size after the push is the id: the first font gets 1 and sits at fonts_[0].
  return static_cast<Font>(fonts_.size());
}

bool FontShelf::Loaded(Font font) const { return font >= 1 && static_cast<std::size_t>(font) <= fonts_.size(); }

GlyphFont& FontShelf::Of(Font font) {
  if (!Loaded(font)) return *builtin_;
  return *fonts_[static_cast<std::size_t>(font) - 1];
}

GlyphFont* FontShelf::ImagesOf(Font font, int factor) {
  // A new factor destroys every cached image font, so pointers returned earlier dangle.
  if (factor != imagesFactor_) {
    images_.clear();
    imagesTried_.clear();
    imagesFactor_ = factor;
  }
  const std::size_t index = Loaded(font) ? static_cast<std::size_t>(font) : 0;
  if (index >= images_.size()) {
    images_.resize(index + 1);
    imagesTried_.resize(index + 1);
  }
  if (!images_[index] && !imagesTried_[index]) {
    // Set before the attempt, so a face that yields nothing is asked only once per factor.
    imagesTried_[index] = true;
    if (index == 0) {
      images_[index] = std::make_unique<BuiltinFont>(factor);
    } else {
      images_[index] = fonts_[index - 1]->AtScale(freetype_, factor);
    }
  }
  return images_[index].get();
}

std::pair<std::unique_ptr<GlyphFont>, std::unique_ptr<GlyphFont>> FontShelf::BoxFonts(Font font, int scale) {
  std::unique_ptr<TrueTypeFont> trueType;
  if (Loaded(font)) {
    const auto& [file, pixelSize] = sources_[static_cast<std::size_t>(font) - 1];
    trueType = TrueTypeFont::Open(freetype_, file, pixelSize, false);
  }
  std::unique_ptr<GlyphFont> images;
  if (scale > 1) {
    if (trueType) {
      images = trueType->AtScale(freetype_, scale);
    } else {
      images = std::make_unique<BuiltinFont>(scale);
    }
  }
  // Only now may trueType be given away: the images above were made from it.
  std::unique_ptr<GlyphFont> box = std::move(trueType);
  if (!box) box = std::make_unique<BuiltinFont>();
  return {std::move(box), std::move(images)};
}

void FontShelf::DropFonts() {
  images_.clear();
  fonts_.clear();
  builtin_.reset();
}

void FontShelf::EndFreeType() {
  if (freetype_) FT_Done_FreeType(freetype_);
  freetype_ = nullptr;
}

}  // namespace kit::sdl
