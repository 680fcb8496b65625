/*
 * Replays the game's recorded frames through an SDL renderer. The constructor starts SDL and
 * FreeType, OpenGraphicsWindow makes the window and renderer, and LoadTrueTypeFont fills both
 * font_ and face_; Present then walks a frame's commands and draws each at once. Text can be
 * measured or drawn only after a font is loaded, and the title counts only if set before the
 * window opens. A failed start, window or font ends the process.
 */
#include "reference_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "kit/sdl/font_lookup.h"
#include "kit/text.h"

namespace bench {
namespace {

// The kit's own pacing: sleep on the event queue up to each deadline.
class DeadlineTimer final : public kit::Timer {
 public:
  explicit DeadlineTimer(Uint64 period) : period_(period), next_(SDL_GetTicks64() + period) {}
  void Wait() override {
    Uint64 now = SDL_GetTicks64();
    SDL_Event event;
    // An event ends SDL's wait early, so the time left is worked out anew until the deadline has
    // passed.
    while (now < next_) {
      SDL_WaitEventTimeout(&event, static_cast<int>(next_ - now));
      now = SDL_GetTicks64();
    }
    // Events are taken and dropped, so that they do not pile up in the queue.
    while (SDL_PollEvent(&event)) {
    }
    // Counting from the old deadline keeps small delays from adding up: with a period of 16 and a
    // deadline of 100, waking at 103 gives 116. Waking at 120 has missed 116 too, so the count
    // restarts at 136 instead of rushing to catch up.
    next_ += period_;
    if (next_ <= now) next_ = now + period_;
  }

 private:
  Uint64 period_;
  Uint64 next_;
};

}  // namespace

ReferenceKit::ReferenceKit(Uint32 rendererFlags, Glyphs glyphs) : rendererFlags_(rendererFlags), glyphs_(glyphs) {
  // SIGTERM ends it (SDL would turn it into a quit event nobody reads).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0 || FT_Init_FreeType(&freetype_) != 0) {
    std::fprintf(stderr, "reference kit: cannot start: %s\n", SDL_GetError());
    std::exit(1);
  }
}

ReferenceKit::~ReferenceKit() {
  // The font was loaded through freetype_ and draws with renderer_, so it goes while both exist;
  // likewise the face goes before its library and the renderer before its window.
  font_.reset();
  if (face_) FT_Done_Face(face_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  FT_Done_FreeType(freetype_);
}

void ReferenceKit::EndProcess(int status) { std::exit(status == -1 ? 255 : status); }

void ReferenceKit::SetWindowTitle(kit::TextView title) { title_ = kit::ToUtf8(title); }

void ReferenceKit::OpenGraphicsWindow(int width, int height, int, int, int) {
  window_ =
      SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
  renderer_ = window_ ? SDL_CreateRenderer(window_, -1, rendererFlags_) : nullptr;
  if (!renderer_) {
    std::fprintf(stderr, "reference kit: no window: %s\n", SDL_GetError());
    std::exit(1);
  }
}

std::unique_ptr<kit::Timer> ReferenceKit::CreateTimer(int rate) {
  // Whole milliseconds, rounded down: a rate of 60 gives 16 ms. A rate of 0 or less counts as 1,
  // which avoids dividing by zero.
  return std::make_unique<DeadlineTimer>(static_cast<Uint64>(1000 / std::max(rate, 1)));
}

void ReferenceKit::Present(const kit::Record& frame, int) {
  for (const auto& command : frame.Commands()) {
    if (const auto* clear = std::get_if<kit::draw::Clear>(&command)) {
      SDL_SetRenderDrawColor(renderer_, clear->paper.r, clear->paper.g, clear->paper.b, 255);
      SDL_RenderClear(renderer_);
    } else if (const auto* line = std::get_if<kit::draw::Line>(&command)) {
      Draw(*line);
    } else {
      // What is neither Clear nor Line must be a TextLine; std::get throws on any other kind.
      const auto& text = std::get<kit::draw::TextLine>(command);
      if (glyphs_ == Glyphs::freshFromFreeType) {
        DrawFresh(text, frame.TextOf(text));
      } else {
        font_->Draw(renderer_, frame.TextOf(text), text.x, text.y, text.scale, text.rotation,
                    {text.ink.r, text.ink.g, text.ink.b, 255});
      }
    }
  }
  SDL_RenderPresent(renderer_);
}

// Near enough for a reference: SDL's own lines, a rect for a wide one.
void ReferenceKit::Draw(const kit::draw::Line& line) {
  SDL_SetRenderDrawColor(renderer_, line.ink.r, line.ink.g, line.ink.b, 255);
  SDL_SetRenderDrawBlendMode(renderer_, line.alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const float x1 = line.x1, y1 = line.y1;
  // The scale stretches the line from its first point: from 10 to 30 at scale 2 ends at 50.
  const float ex = x1 + (line.x2 - x1) * line.scale.x;
  const float ey = y1 + (line.y2 - y1) * line.scale.y;
  if (line.width <= 1) {
    SDL_RenderDrawLineF(renderer_, x1, y1, ex, ey);
    return;
  }
  // The width is added only across the line: from (10, 50) to (110, 50) at width 4 the band starts
  // at (10, 48) and measures 100 by 4.
  const float half = line.width / 2;
  const SDL_FRect band{std::min(x1, ex) - (x1 == ex ? half : 0), std::min(y1, ey) - (y1 == ey ? half : 0),
                       std::abs(ex - x1) + (x1 == ex ? line.width : 0),
                       std::abs(ey - y1) + (y1 == ey ? line.width : 0)};
  SDL_RenderFillRectF(renderer_, &band);
}

kit::Font ReferenceKit::LoadTrueTypeFont(kit::TextView path, int pixelSize, int style) {
  font_ = kit::sdl::TrueTypeFont::Load(freetype_, kit::ToUtf8(path), pixelSize, (style & kit::fontStyle::smooth) != 0);
  // FreeType does not copy the bytes it is given here, so font_ must stay loaded as long as face_
  // is used.
  if (!font_ ||
      FT_New_Memory_Face(freetype_, font_->Bytes()->data(), static_cast<FT_Long>(font_->Bytes()->size()), 0, &face_) !=
          0 ||
      FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    std::fprintf(stderr, "reference kit: no font for the game's request\n");
    std::exit(1);
  }
  // FreeType's metrics are in 64ths of a pixel: 1216 becomes 19.
  ascender_ = static_cast<int>(face_->size->metrics.ascender >> 6);
  return 1;
}

// Measured by font_ in both glyph modes, so the game lays out its text alike in either.
int ReferenceKit::MeasureTextWidth(kit::TextView text) { return font_->MeasureWidth(text); }

int ReferenceKit::MeasureTextHeight(kit::TextView) { return font_->LineHeight(); }

// Each glyph loaded, hinted, rendered and turned into a texture for this one
// draw, then thrown away.
void ReferenceKit::DrawFresh(const kit::draw::TextLine& placement, kit::TextView text) {
  const float x = placement.x, y = placement.y;
  const kit::Scale scale = placement.scale;
  int pen = 0;
  for (char16_t unit : text) {
    const FT_UInt index = FT_Get_Char_Index(face_, unit);
    // A character that has no glyph or fails to render is skipped without moving the pen.
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
      continue;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // A space has no pixels but still advances the pen below.
    if (width > 0 && height > 0) {
      scratch_.resize(static_cast<std::size_t>(width) * height);
      // Coverage becomes the alpha of a white pixel, 0x80 giving 0x80FFFFFF, so that the colour
      // mod below can tint it with the ink. Source rows lie pitch bytes apart, which may be more
      // than the width.
      for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
          scratch_[static_cast<std::size_t>(row * width + column)] =
              (Uint32{bitmap.buffer[row * bitmap.pitch + column]} << 24) | 0xFFFFFFu;
      SDL_Texture* texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
      if (texture) {
        SDL_UpdateTexture(texture, nullptr, scratch_.data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture, placement.ink.r, placement.ink.g, placement.ink.b);
        // The pen counts unscaled pixels and the scale comes last. With an ascender of 19, a glyph
        // reaching 14 above the baseline starts 5 below y, times the scale.
        const SDL_FRect target{x + static_cast<float>(pen + slot->bitmap_left) * scale.x,
                               y + static_cast<float>(ascender_ - slot->bitmap_top) * scale.y,
                               static_cast<float>(width) * scale.x, static_cast<float>(height) * scale.y};
        SDL_RenderCopyF(renderer_, texture, nullptr, &target);
        SDL_DestroyTexture(texture);
      }
    }
    // Adding 32 rounds the advance to the nearest pixel: 600 gives 9, 610 gives 10.
    pen += static_cast<int>((slot->advance.x + 32) >> 6);
  }
}

}  // namespace bench
