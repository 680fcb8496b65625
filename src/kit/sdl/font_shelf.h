// The fonts the game has loaded, by id, and the built-in font that stands in
// for every id that is none of them; each also at a whole multiple of its
// size, for a window drawn that many times the game's size.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/platform.h"

struct FT_LibraryRec_;

namespace kit::sdl {

class GlyphFont;
class BuiltinFont;
class TrueTypeFont;

class FontShelf {
 public:
  FontShelf();
  ~FontShelf();
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;

  // Without FreeType every font request gives the built-in font.
  void StartFreeType();
  // noFont when no file for the path is a font.
  Font Load(const std::string& path, int pixelSize, bool smooth);
  bool Loaded(Font font) const;
  // What a font id draws with: one not loaded is the built-in font.
  GlyphFont& Of(Font font);
  // Its glyphs at factor times its size; nullptr where the face has no such
  // size (its own are stretched then).
  GlyphFont* ImagesOf(Font font, int factor);
  // The font for a box drawn at scale: the font it is laid out in, and its
  // glyphs at scale times its size (none at 1). A copy of its own: glyph
  // textures belong to one renderer, and the box has its own.
  std::pair<std::unique_ptr<GlyphFont>, std::unique_ptr<GlyphFont>> BoxFonts(Font font, int scale);
  // Every font gone, glyph textures before their renderer.
  void DropFonts();
  // Faces go before their library: after DropFonts.
  void EndFreeType();

 private:
  FT_LibraryRec_* freetype_ = nullptr;
  std::unique_ptr<BuiltinFont> builtin_;
  std::vector<std::unique_ptr<TrueTypeFont>> fonts_;  // Font n is fonts_[n - 1]
  // The file's bytes and the size each was loaded from: a box draws with its
  // own copy, from the same bytes.
  std::vector<std::pair<std::shared_ptr<const FontBytes>, int>> sources_;
  // Each font's glyphs at imagesFactor_ (index 0 the built-in font's), made
  // when first drawn; tried: whether an absent one was asked for already.
  std::vector<std::unique_ptr<GlyphFont>> images_;
  std::vector<bool> imagesTried_;
  int imagesFactor_ = 1;
};

}  // namespace kit::sdl
