// The glyph cache every font of the SDL back end draws through: each glyph
// rasterised once and kept as its coverage, blended straight into the
// canvas's pixels, or as a white texture whose alpha is the coverage, tinted
// when SDL draws it. A font says only how it rasterises a glyph.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/kit.h"
#include "kit/record.h"
#include "kit/sdl/canvas.h"

namespace kit::sdl {

// A glyph's coverage stretched to one size as SDL stretches a smooth texture.
struct ScaledCoverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

struct Glyph {
  int advance = 0;
  // Where the image sits, from the pen on the top edge of the line box.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width x height
  std::vector<ScaledCoverage> scaled;  // by size, as drawn so far
  SDL_Texture* texture = nullptr;      // made when SDL first draws the glyph
};

class GlyphFont;

// Where a text laid out in a font's own pixels is drawn on a target factor
// times the game's size: at factor times each glyph's pen and the line's
// top, each glyph's image from images, the same face rasterised at factor
// times the size with its tops measured from factor times the ascent (none:
// the layout font's own images, stretched).
struct PixelScale {
  int factor = 1;
  GlyphFont* images = nullptr;
};

// Its textures belong to the renderer it draws with: destroy the font first.
class GlyphFont {
 public:
  explicit GlyphFont(bool smooth) : smooth_(smooth) {}
  virtual ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  virtual int LineHeight() const = 0;
  // Saturates at INT32_MAX, however long the text. A long line is measured
  // once while it stays the same: then it costs a comparison with a copy,
  // and as a shared text not even that.
  int MeasureWidth(std::u16string_view text);
  int MeasureWidth(const SharedText& text);
  // Lines from this many code units on are long.
  static constexpr std::size_t longLine = Record::longText;
  // Whether each character has a glyph that leaves ink (a space: that it has
  // a glyph); a font cut short loads, and then draws nothing.
  bool Renders(std::u16string_view characters);
  // (x, y) is the top-left corner of the line box, in the game's pixels;
  // scale and rotation act about it.
  void Draw(SDL_Renderer* renderer, std::u16string_view text, float x, float y, Scale scale, float degrees,
            SDL_Color color, PixelScale at = {});
  // The same drawing on a canvas, pixel for pixel, in a fraction of the time
  // where the text is neither turned nor mirrored; at the canvas's scale,
  // with the images given (or this font's own).
  void Draw(Canvas& canvas, std::u16string_view text, float x, float y, Scale scale, float degrees, SDL_Color color,
            GlyphFont* images = nullptr);
  // Where Draw may set pixels inside within (both in the target's pixels);
  // never smaller than what it sets there.
  PixelRect Extent(std::u16string_view text, float x, float y, Scale scale, float degrees, const PixelRect& within,
                   PixelScale at = {});

 protected:
  bool Smooth() const { return smooth_; }
  // nullopt: the font has no glyph for the code.
  virtual std::optional<Glyph> Rasterise(char32_t code) = 0;

 private:
  Glyph* Find(char32_t code);
  // Find the first time: rasterised, kept and known from then on.
  Glyph* Learn(char32_t code);
  SDL_Texture* TextureOf(Glyph& glyph, SDL_Renderer* renderer);
  // One glyph through the renderer, turned about the pivot when it must be.
  void Copy(SDL_Renderer* renderer, Glyph& glyph, const SDL_FRect& target, int turned, SDL_FPoint pivot, float degrees,
            SDL_Color color);
  const ScaledCoverage* ScaledTo(Glyph& glyph, int width, int height);
  // Each drawn glyph's image, its place and whether it is turned or mirrored;
  // with within, only the upright ones that can set a pixel there.
  template <class Visit>
  void Lay(std::u16string_view text, float x, float y, Scale scale, float degrees, const PixelRect* within,
           PixelScale at, Visit visit);

  struct Known {
    Glyph* glyph = nullptr;
    bool known = false;
  };
  using Page = std::array<Known, 256>;

  struct Measured {
    // Kept, so that its address stands for this text alone.
    SharedText text;
    int width = 0;
    std::uint64_t lastUse = 0;
  };
  int Sum(std::u16string_view text);
  int Keep(SharedText text, int width);

  bool smooth_;
  std::unordered_map<char32_t, std::optional<Glyph>> glyphs_;
  // Long lines measured lately: as many as a screen draws.
  std::vector<Measured> measured_;
  std::uint64_t measures_ = 0;
  // The glyphs of the Basic Multilingual Plane by page of 256 codes, found
  // without hashing: a long line asks for many.
  std::array<std::unique_ptr<Page>, 256> pages_;
};

}  // namespace kit::sdl
