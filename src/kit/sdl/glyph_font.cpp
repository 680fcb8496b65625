#include "kit/sdl/glyph_font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/sdl/coverage_stretch.h"
#include "kit/text.h"

namespace kit::sdl {
namespace {

// The game's strings are UTF-16; a surrogate pair is one character. The
// visit returns whether to go on.
template <class Visit>
void ForEachCode(std::u16string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (!visit(code)) return;
  }
}

// Whether an image at target can set a pixel in the rect; SDL rounds the
// target to whole pixels, so a pixel more on each side.
bool Touches(const SDL_FRect& target, const PixelRect& rect) {
  return target.x + target.w + 1 > static_cast<float>(rect.left) && target.x - 1 < static_cast<float>(rect.right) &&
         target.y + target.h + 1 > static_cast<float>(rect.top) && target.y - 1 < static_cast<float>(rect.bottom);
}

// The texture SDL draws a glyph from: white everywhere, so that the colour
// mod alone gives the ink.
std::vector<Uint32> WhiteWithAlpha(const std::vector<std::uint8_t>& coverage) {
  std::vector<Uint32> pixels(coverage.size());
  std::transform(coverage.begin(), coverage.end(), pixels.begin(),
                 [](std::uint8_t alpha) { return (Uint32{alpha} << 24) | 0x00FFFFFFu; });
  return pixels;
}

// A pixel coordinate, truncated as SDL truncates; where a line far off the
// window or a huge scale gives more than an int holds, far off still.
int PixelOf(float value) {
  constexpr int farOff = 1 << 29;  // so that a sum of two stays an int
  if (!(value > -farOff)) return -farOff;
  if (!(value < farOff)) return farOff;
  return static_cast<int>(value);
}

}  // namespace

GlyphFont::~GlyphFont() {
  for (auto& [code, glyph] : glyphs_) {
    if (glyph && glyph->texture) SDL_DestroyTexture(glyph->texture);
  }
}

inline Glyph* GlyphFont::Find(char32_t code) {
  if (code < 0x10000) {
    if (const Page* page = pages_[code >> 8].get()) {
      const Known& known = (*page)[code & 0xFF];
      if (known.known) return known.glyph;
    }
  }
  return Learn(code);
}

Glyph* GlyphFont::Learn(char32_t code) {
  Known* known = nullptr;
  if (code < 0x10000) {
    std::unique_ptr<Page>& page = pages_[code >> 8];
    if (!page) page = std::make_unique<Page>();
    known = &(*page)[code & 0xFF];
  }
  auto found = glyphs_.find(code);
  if (found == glyphs_.end()) {
    std::optional<Glyph> glyph = Rasterise(code);
    if (glyph) {
      // What Lay relies on to end a line early: pens only move on, and no
      // image starts more than a line height before its pen. True of any
      // real font; a broken one is held to it.
      glyph->advance = std::max(glyph->advance, 0);
      glyph->left = std::max(glyph->left, -LineHeight());
    }
    found = glyphs_.emplace(code, std::move(glyph)).first;
  }
  Glyph* glyph = found->second ? &*found->second : nullptr;
  if (known) *known = {glyph, true};
  return glyph;
}

int GlyphFont::Sum(std::u16string_view text) {
  // Advances are never negative (see Learn): past the limit the sum stays
  // there.
  constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  std::int64_t sum = 0;
  ForEachCode(text, [&](char32_t code) {
    if (const Glyph* glyph = Find(code)) sum += glyph->advance;
    return sum < limit;
  });
  return static_cast<int>(std::min(sum, limit));
}

int GlyphFont::Keep(SharedText text, int width) {
  // As many as a screen draws.
  constexpr std::size_t kept = 16;
  if (measured_.size() == kept) {
    measured_.erase(std::min_element(measured_.begin(), measured_.end(),
                                     [](const Measured& a, const Measured& b) { return a.lastUse < b.lastUse; }));
  }
  measured_.push_back({std::move(text), width, ++measures_});
  return width;
}

int GlyphFont::MeasureWidth(std::u16string_view text) {
  if (text.size() < longLine) return Sum(text);
  for (Measured& known : measured_) {
    if (SameUnits(known.text.View(), text)) {
      known.lastUse = ++measures_;
      return known.width;
    }
  }
  return Keep(SharedText(text), Sum(text));
}

int GlyphFont::MeasureWidth(const SharedText& text) {
  if (text.size() < longLine) return Sum(text.View());
  for (Measured& known : measured_) {
    if (known.text.Identical(text)) {
      known.lastUse = ++measures_;
      return known.width;
    }
  }
  return Keep(text, Sum(text.View()));
}

bool GlyphFont::Renders(std::u16string_view characters) {
  bool all = true;
  ForEachCode(characters, [&](char32_t code) {
    const Glyph* glyph = Find(code);
    all = glyph && (code == U' ' || std::any_of(glyph->coverage.begin(), glyph->coverage.end(),
                                                [](std::uint8_t alpha) { return alpha != 0; }));
    return all;
  });
  return all;
}

SDL_Texture* GlyphFont::TextureOf(Glyph& glyph, SDL_Renderer* renderer) {
  if (glyph.texture) return glyph.texture;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, glyph.width, glyph.height);
  if (!texture) return nullptr;
  const std::vector<Uint32> pixels = WhiteWithAlpha(glyph.coverage);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), glyph.width * static_cast<int>(sizeof(Uint32)));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  glyph.texture = texture;
  return texture;
}

// SDL draws a smooth texture at another size by stretching it linearly
// into an image of that size first and blending that: the same stretch,
// kept, gives the same pixels.
const ScaledCoverage* GlyphFont::ScaledTo(Glyph& glyph, int width, int height) {
  for (const ScaledCoverage& scaled : glyph.scaled)
    if (scaled.width == width && scaled.height == height) return &scaled;
  // A glyph stretched past any screen is left to SDL's renderer, which
  // stretches only the part inside the clip.
  constexpr std::int64_t largest = std::int64_t{1} << 24;
  if (glyph.width <= 0 || glyph.height <= 0 || glyph.width > 0xFFFF || glyph.height > 0xFFFF ||
      static_cast<std::int64_t>(width) * height > largest)
    return nullptr;
  glyph.scaled.push_back({width, height, StretchCoverage(glyph.coverage, glyph.width, glyph.height, width, height)});
  return &glyph.scaled.back();
}

template <class Visit>
void GlyphFont::Lay(std::u16string_view text, float x, float y, Scale scale, float degrees, const PixelRect* within,
                    PixelScale at, Visit visit) {
  const bool cull = within && degrees == 0;
  const int factor = std::max(at.factor, 1);
  GlyphFont& images = at.images ? *at.images : *this;
  // How much larger than its own an image is drawn: the layout font's own
  // stretched where there are none of the size.
  const int stretch = at.images ? 1 : factor;
  // The line box's corner in the target's pixels; exact for any whole
  // scale of the game's coordinates.
  const double left = static_cast<double>(x) * factor;
  const float top = y * static_cast<float>(factor);
  const auto reachBack = static_cast<double>(std::max(LineHeight() * factor, images.LineHeight() * stretch));
  // A line of a few hundred million characters goes past 32 bits, and a
  // line centred on the window then starts far beyond the 2^24 pixels where
  // single precision still tells pixels apart. For the game's scales (1, 2)
  // and pens below that the arithmetic is exact either way.
  std::int64_t pen = 0;
  ForEachCode(text, [&](char32_t code) {
    if (cull) {
      // The nearest any glyph from here on can start (see Learn).
      const double nearest = left + (static_cast<double>(pen * factor) - reachBack) * scale.x;
      if (scale.x > 0 ? nearest >= static_cast<double>(within->right) + 1
                      : scale.x < 0 && nearest <= static_cast<double>(within->left) - 1)
        return false;
    }
    Glyph* glyph = Find(code);
    if (!glyph) return true;
    Glyph* image = &images == this ? glyph : images.Find(code);
    if (image && image->width > 0 && image->height > 0) {
      // The image's corners about (x, y), scaled; a negative scale mirrors.
      const std::int64_t start = pen * factor + static_cast<std::int64_t>(image->left) * stretch;
      const double x0 = static_cast<double>(start) * scale.x;
      const double x1 = static_cast<double>(start + static_cast<std::int64_t>(image->width) * stretch) * scale.x;
      const float y0 = static_cast<float>(image->top * stretch) * scale.y;
      const float y1 = static_cast<float>((image->top + image->height) * stretch) * scale.y;
      const SDL_FRect target{static_cast<float>(left + std::min(x0, x1)), top + std::min(y0, y1),
                             static_cast<float>(std::abs(x1 - x0)), std::abs(y1 - y0)};
      const int flip = (x1 < x0 ? SDL_FLIP_HORIZONTAL : 0) | (y1 < y0 ? SDL_FLIP_VERTICAL : 0);
      if (!cull || Touches(target, *within)) visit(*image, target, degrees != 0 || flip != 0 ? flip | 4 : 0);
    }
    pen += glyph->advance;
    return true;
  });
}

void GlyphFont::Copy(SDL_Renderer* renderer, Glyph& glyph, const SDL_FRect& target, int turned, SDL_FPoint pivot,
                     float degrees, SDL_Color color) {
  SDL_Texture* texture = TextureOf(glyph, renderer);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  if (turned == 0) {
    SDL_RenderCopyF(renderer, texture, nullptr, &target);
  } else {
    const SDL_FPoint origin{pivot.x - target.x, pivot.y - target.y};
    SDL_RenderCopyExF(renderer, texture, nullptr, &target, degrees, &origin, static_cast<SDL_RendererFlip>(turned & 3));
  }
}

void GlyphFont::Draw(SDL_Renderer* renderer, std::u16string_view text, float x, float y, Scale scale, float degrees,
                     SDL_Color color, PixelScale at) {
  GlyphFont& images = at.images ? *at.images : *this;
  const auto factor = static_cast<float>(std::max(at.factor, 1));
  Lay(text, x, y, scale, degrees, nullptr, at, [&](Glyph& glyph, const SDL_FRect& target, int turned) {
    images.Copy(renderer, glyph, target, turned, {x * factor, y * factor}, degrees, color);
  });
}

void GlyphFont::Draw(Canvas& canvas, std::u16string_view text, float x, float y, Scale scale, float degrees,
                     SDL_Color color, GlyphFont* images) {
  // Nothing is drawn outside the clip: a glyph there would only cost time.
  const PixelRect clip = canvas.Clip();
  const PixelScale at{canvas.Scale(), canvas.Scale() > 1 ? images : nullptr};
  GlyphFont& drawn = at.images ? *at.images : *this;
  const auto factor = static_cast<float>(at.factor);
  Lay(text, x, y, scale, degrees, &clip, at, [&](Glyph& glyph, const SDL_FRect& target, int turned) {
    if (turned == 0) {
      // SDL's software renderer truncates the target to whole pixels.
      const int left = static_cast<int>(target.x);
      const int top = static_cast<int>(target.y);
      const int width = static_cast<int>(target.w);
      const int height = static_cast<int>(target.h);
      if (width == glyph.width && height == glyph.height) {
        canvas.Coverage(glyph.coverage.data(), width, height, left, top, color);
        return;
      }
      if (const ScaledCoverage* scaled =
              drawn.smooth_ && width > 0 && height > 0 ? drawn.ScaledTo(glyph, width, height) : nullptr) {
        canvas.Coverage(scaled->alpha.data(), width, height, left, top, color);
        return;
      }
    }
    drawn.Copy(canvas.Renderer(), glyph, target, turned, {x * factor, y * factor}, degrees, color);
  });
}

PixelRect GlyphFont::Extent(std::u16string_view text, float x, float y, Scale scale, float degrees,
                            const PixelRect& within, PixelScale at) {
  PixelRect extent;
  const auto factor = static_cast<float>(std::max(at.factor, 1));
  const float pivotX = x * factor;
  const float pivotY = y * factor;
  Lay(text, x, y, scale, degrees, &within, at, [&](Glyph&, const SDL_FRect& target, int turned) {
    if (turned != 0) {
      // Turned about (x, y), the image stays within its diagonal of there.
      const float reach = std::abs(target.x - pivotX) + std::abs(target.y - pivotY) + target.w + target.h + 2;
      extent = extent.Union({PixelOf(std::floor(pivotX - reach)), PixelOf(std::floor(pivotY - reach)),
                             PixelOf(std::ceil(pivotX + reach)), PixelOf(std::ceil(pivotY + reach))});
      return;
    }
    const int left = PixelOf(target.x);
    const int top = PixelOf(target.y);
    extent = extent.Union({left, top, left + PixelOf(target.w), top + PixelOf(target.h)});
  });
  return extent;
}

}  // namespace kit::sdl
