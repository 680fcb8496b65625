#include "reference_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    while (now < next_) {
      SDL_WaitEventTimeout(&event, static_cast<int>(next_ - now));
      now = SDL_GetTicks64();
    }
    while (SDL_PollEvent(&event)) {
    }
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
  font_.reset();
  if (face_) FT_Done_Face(face_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  FT_Done_FreeType(freetype_);
}

void ReferenceKit::EndProcess(int status) { std::exit(status == -1 ? 255 : status); }

ReferenceKit::Rgb ReferenceKit::Clamp(int r, int g, int b) {
  auto channel = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
  return {channel(r), channel(g), channel(b)};
}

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
  return std::make_unique<DeadlineTimer>(static_cast<Uint64>(1000 / std::max(rate, 1)));
}

void ReferenceKit::Cls() {
  SDL_SetRenderDrawColor(renderer_, clsColor_[0], clsColor_[1], clsColor_[2], 255);
  SDL_RenderClear(renderer_);
}

void ReferenceKit::Flip(int) { SDL_RenderPresent(renderer_); }

// Near enough for a reference: SDL's own lines, a rect for a wide one.
void ReferenceKit::DrawLine(float x1, float y1, float x2, float y2, bool) {
  SDL_SetRenderDrawColor(renderer_, color_[0], color_[1], color_[2], 255);
  SDL_SetRenderDrawBlendMode(renderer_, blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const float ex = x1 + (x2 - x1) * scale_.x;
  const float ey = y1 + (y2 - y1) * scale_.y;
  if (lineWidth_ <= 1) {
    SDL_RenderDrawLineF(renderer_, x1, y1, ex, ey);
    return;
  }
  const float half = lineWidth_ / 2;
  const SDL_FRect band{std::min(x1, ex) - (x1 == ex ? half : 0), std::min(y1, ey) - (y1 == ey ? half : 0),
                       std::abs(ex - x1) + (x1 == ex ? lineWidth_ : 0),
                       std::abs(ey - y1) + (y1 == ey ? lineWidth_ : 0)};
  SDL_RenderFillRectF(renderer_, &band);
}

kit::Font ReferenceKit::LoadTrueTypeFont(kit::TextView path, int pixelSize, int style) {
  font_ = kit::sdl::TrueTypeFont::Load(freetype_, kit::ToUtf8(path), pixelSize, (style & kit::fontStyle::smooth) != 0);
  if (!font_ ||
      FT_New_Memory_Face(freetype_, font_->Bytes()->data(), static_cast<FT_Long>(font_->Bytes()->size()), 0,
                         &face_) != 0 ||
      FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    std::fprintf(stderr, "reference kit: no font for the game's request\n");
    std::exit(1);
  }
  ascender_ = static_cast<int>(face_->size->metrics.ascender >> 6);
  return 1;
}

int ReferenceKit::MeasureTextWidth(kit::TextView text) { return font_->MeasureWidth(text); }

int ReferenceKit::MeasureTextHeight(kit::TextView) { return font_->LineHeight(); }

void ReferenceKit::DrawTextAt(kit::TextView text, float x, float y) {
  if (glyphs_ == Glyphs::freshFromFreeType) {
    DrawFresh(text, x, y);
  } else {
    font_->Draw(renderer_, text, x, y, scale_, rotation_, {color_[0], color_[1], color_[2], 255});
  }
}

// Each glyph loaded, hinted, rendered and turned into a texture for this one
// draw, then thrown away.
void ReferenceKit::DrawFresh(kit::TextView text, float x, float y) {
  int pen = 0;
  for (char16_t unit : text) {
    const FT_UInt index = FT_Get_Char_Index(face_, unit);
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
      continue;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    if (width > 0 && height > 0) {
      scratch_.resize(static_cast<std::size_t>(width) * height);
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
        SDL_SetTextureColorMod(texture, color_[0], color_[1], color_[2]);
        const SDL_FRect target{x + static_cast<float>(pen + slot->bitmap_left) * scale_.x,
                               y + static_cast<float>(ascender_ - slot->bitmap_top) * scale_.y,
                               static_cast<float>(width) * scale_.x, static_cast<float>(height) * scale_.y};
        SDL_RenderCopyF(renderer_, texture, nullptr, &target);
        SDL_DestroyTexture(texture);
      }
    }
    pen += static_cast<int>((slot->advance.x + 32) >> 6);
  }
}

}  // namespace bench
