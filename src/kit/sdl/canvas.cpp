#include "kit/sdl/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

bool Inside(const PixelRect& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

// SDL's blend of a tinted white texel over a pixel, one channel: tint,
// premultiply, then source plus the rest of the destination, each step
// truncated as SDL truncates it.
inline std::uint32_t BlendChannel(std::uint32_t ink, std::uint32_t alpha, std::uint32_t dst) {
  const std::uint32_t src = ink * alpha / 255;
  return src + (255 - alpha) * dst / 255;
}

// Untinted (white ink, a picture's own colours), SDL takes its vectorised
// per-pixel alpha blit, which scales both terms by 1/256 and truncates each;
// in the browser too, whose SDL would truncate only their sum.
inline std::uint32_t BlendOverChannel(std::uint32_t src, std::uint32_t alpha, std::uint32_t dst) {
  return ((src * alpha) >> 8) + ((dst * (255 - alpha)) >> 8);
}

bool IsWhite(SDL_Color color) { return color.r == 255 && color.g == 255 && color.b == 255; }

// Coverage 1-254 of color over the pixel dst; the padding byte stays.
std::uint32_t Blend(std::uint32_t alpha, std::uint32_t dst, SDL_Color color, const SDL_PixelFormat& format) {
  const auto channel = [&](std::uint32_t ink, int shift) {
    const std::uint32_t under = (dst >> shift) & 0xFF;
    return (IsWhite(color) ? BlendOverChannel(255, alpha, under) : BlendChannel(ink, alpha, under)) << shift;
  };
  return channel(color.r, format.Rshift) | channel(color.g, format.Gshift) | channel(color.b, format.Bshift) |
         (dst & 0xFF000000u);
}

// The layouts the arithmetic here is written for: red, green and blue in
// three bytes of 32 bits, the fourth byte padding. In blue, green, red
// order it is the browser's image data, which shows the padding as
// opacity: there it is always 0xFF.
bool Drawable(const SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  return (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888) && !SDL_MUSTLOCK(surface);
}

std::uint32_t OpaquePaddingOf(const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_BGR888 ? 0xFF000000u : 0u;
}

}  // namespace

Canvas::Canvas(SDL_Window* window) : window_(window), windowPixels_(OpenWindowPixels(window)) {
  SDL_Surface* surface = windowPixels_ ? windowPixels_->Surface() : nullptr;
  if (!surface) return;
  CopyIfNeeded(surface);
  // The pixels' own renderer follows them; a copy has one of its own.
  renderer_.reset(copy_ ? SDL_CreateSoftwareRenderer(copy_.get()) : windowPixels_->MakeRenderer());
}

Canvas::Canvas(SDL_Surface* surface, std::function<void(const PixelRect&)> present)
    : surface_(surface), present_(std::move(present)) {
  CopyIfNeeded(surface);
  renderer_.reset(SDL_CreateSoftwareRenderer(copy_ ? copy_.get() : surface));
}

void Canvas::CopyIfNeeded(SDL_Surface* surface) {
  if (!Drawable(surface))
    copy_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888));
}

SDL_Surface* Canvas::Destination() const {
  if (window_) return windowPixels_ ? windowPixels_->Surface() : nullptr;
  return surface_;
}

SDL_Surface* Canvas::Target() const { return copy_ ? copy_.get() : Destination(); }

bool Canvas::Begin(const PixelRect& clip) {
  pixels_ = nullptr;
  bounds_ = {};
  clip_ = {};
  SDL_Surface* surface = Target();
  if (!surface || !renderer_ || !Drawable(surface)) return false;
  bounds_ = {0, 0, surface->w, surface->h};
  clip_ = clip.Intersect(bounds_);
  const SDL_Rect sdlClip = ToSdl(clip_.Empty() ? PixelRect{} : clip_);
  SDL_RenderSetClipRect(renderer_.get(), &sdlClip);
  // SDL queues the clip as a command on the heap, and only a flush gives it
  // back: frames drawn here alone would pile them up, one a frame.
  SDL_RenderFlush(renderer_.get());
  format_ = surface->format;
  opaque_ = OpaquePaddingOf(surface);
  pixels_ = static_cast<std::uint8_t*>(surface->pixels);
  // Pixels elsewhere or laid out anew: what was inked tells of other ones.
  if (pixels_ != inkedPixels_ || surface->pitch != pitch_ ||
      inked_.size() != static_cast<std::size_t>((surface->h + bandRows - 1) / bandRows))
    Forget();
  pitch_ = surface->pitch;
  return true;
}

void Canvas::Flush() {
  if (!queued_) return;
  SDL_RenderFlush(renderer_.get());
  queued_ = false;
  // SDL's renderer leaves the padding byte as it likes.
  const PixelRect area = rendered_.Intersect(clip_);
  rendered_ = {};
  if (opaque_ == 0 || area.Empty()) return;
  for (int y = area.top; y < area.bottom; ++y)
    for (std::uint32_t* pixel = Row(y) + area.left; pixel != Row(y) + area.right; ++pixel) *pixel |= opaque_;
}

SDL_Renderer* Canvas::Renderer() { return RendererFor(clip_); }

SDL_Renderer* Canvas::RendererFor(const PixelRect& area) {
  MarkInked(area.Intersect(clip_));
  queued_ = true;
  rendered_ = rendered_.Union(area);
  return renderer_.get();
}

void Canvas::Clear(SDL_Color color) {
  if (inkKnown_ && PixelOf(color) == paper_) {
    ClearInked(color);
    return;
  }
  paper_ = Fill(clip_, color);
  inkKnown_ = clip_ == bounds_;
  if (!inkKnown_) return;
  inked_.assign(static_cast<std::size_t>((bounds_.bottom + bandRows - 1) / bandRows), Inked{});
  inkedPixels_ = pixels_;
}

void Canvas::ClearInked(SDL_Color color) {
  if (clip_.Empty()) return;
  for (int band = clip_.top / bandRows; band <= (clip_.bottom - 1) / bandRows; ++band) {
    Inked& inked = inked_[static_cast<std::size_t>(band)];
    const PixelRect rows{inked.left, band * bandRows, inked.right, std::min((band + 1) * bandRows, bounds_.bottom)};
    const PixelRect area = rows.Intersect(clip_);
    if (area.Empty()) continue;
    Fill(area, color);
    if (area == rows) inked = {};
  }
}

void Canvas::MarkInked(const PixelRect& area) {
  if (!inkKnown_ || area.Empty()) return;
  for (int band = area.top / bandRows; band <= (area.bottom - 1) / bandRows; ++band) {
    Inked& inked = inked_[static_cast<std::size_t>(band)];
    if (inked.right <= inked.left) {
      inked = {area.left, area.right};
    } else {
      inked = {std::min(inked.left, area.left), std::max(inked.right, area.right)};
    }
  }
}

void Canvas::FillRect(const PixelRect& rect, SDL_Color color) {
  MarkInked(rect.Intersect(clip_));
  Fill(rect, color);
}

bool Canvas::GreyFill(SDL_Color color) const {
  return color.r == color.g && color.g == color.b && (opaque_ == 0 || color.r == 255);
}

std::uint32_t Canvas::PixelOf(SDL_Color color) const {
  if (GreyFill(color)) return 0x01010101u * color.r;
  return SDL_MapRGBA(format_, color.r, color.g, color.b, 255) | opaque_;
}

std::uint32_t Canvas::Fill(const PixelRect& rect, SDL_Color color) {
  const PixelRect area = rect.Intersect(clip_);
  if (area.Empty()) return paper_;
  Flush();
  // Opaque: blended or not, the pixel takes the colour. Grey (the paper):
  // the padding byte alike too, where it is free or white, and memset is
  // several times faster than a loop of 32-bit stores.
  const std::uint32_t pixel = PixelOf(color);
  if (GreyFill(color)) {
    const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * 4;
    if (area.left == 0 && area.Width() * 4 == pitch_) {
      std::memset(Row(area.top), color.r, rowBytes * area.Height());
    } else {
      for (int y = area.top; y < area.bottom; ++y) std::memset(Row(y) + area.left, color.r, rowBytes);
    }
  } else {
    for (int y = area.top; y < area.bottom; ++y) std::fill(Row(y) + area.left, Row(y) + area.right, pixel);
  }
  return pixel;
}

void Canvas::Line(const shape::PixelLine& line, SDL_Color color) {
  const auto [fromX, fromY, toX, toY, drawLastPixel, lineCell] = line;
  const int cell = lineCell;  // a lambda may not take a structured binding
  const std::uint32_t pixel = SDL_MapRGBA(format_, color.r, color.g, color.b, 255) | opaque_;
  Flush();
  MarkInked(PixelRect{std::min(fromX, toX) * cell, std::min(fromY, toY) * cell, (std::max(fromX, toX) + 1) * cell,
                      (std::max(fromY, toY) + 1) * cell}
                .Intersect(clip_));
  // Each of the line's pixels a square of the target's.
  const auto set = [&](int x, int y) {
    if (cell == 1) {
      if (Inside(clip_, x, y)) Row(y)[x] = pixel;
      return;
    }
    const PixelRect square = PixelRect{x * cell, y * cell, (x + 1) * cell, (y + 1) * cell}.Intersect(clip_);
    if (square.Empty()) return;
    for (int row = square.top; row < square.bottom; ++row)
      std::fill(Row(row) + square.left, Row(row) + square.right, pixel);
  };
  // Bresenham by hand: SDL's own lines always set both end pixels.
  const int stepX = fromX < toX ? 1 : -1;
  const int stepY = fromY < toY ? 1 : -1;
  const int spanX = std::abs(toX - fromX);
  const int spanY = -std::abs(toY - fromY);
  int error = spanX + spanY;
  for (int x = fromX, y = fromY;;) {
    const bool last = x == toX && y == toY;
    if (last && !drawLastPixel) break;
    set(x, y);
    if (last) break;
    const int twice = 2 * error;
    if (twice >= spanY) {
      error += spanY;
      x += stepX;
    }
    if (twice <= spanX) {
      error += spanX;
      y += stepY;
    }
  }
}

void Canvas::Quad(const shape::Quad& quad, SDL_Color color) {
  static constexpr int triangles[] = {0, 1, 2, 0, 2, 3};
  SDL_Vertex corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {{quad.x[i], quad.y[i]}, color, {0, 0}};
  SDL_Renderer* renderer = RendererFor(kit::ExtentOf(LineShape(quad)));
  SDL_SetRenderDrawBlendMode(renderer, quad.alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer, nullptr, corners, 4, triangles, 6);
}

const Canvas::InkOnPaper& Canvas::TableFor(SDL_Color color) {
  const std::uint32_t ink = SDL_MapRGB(format_, color.r, color.g, color.b);
  for (const InkOnPaper& table : tables_)
    if (table.valid && table.ink == ink && table.paper == paper_) return table;
  InkOnPaper& table = tables_[nextTable_];
  nextTable_ = (nextTable_ + 1) % tables_.size();
  table.ink = ink;
  table.paper = paper_;
  table.valid = true;
  table.pixels[0] = paper_;
  for (std::uint32_t alpha = 1; alpha < 255; ++alpha) table.pixels[alpha] = Blend(alpha, paper_, color, *format_);
  table.pixels[255] = ink | (paper_ & 0xFF000000u);
  return table;
}

void Canvas::Coverage(const std::uint8_t* alpha, int width, int height, int x, int y, SDL_Color color) {
  const PixelRect area = PixelRect{x, y, x + width, y + height}.Intersect(clip_);
  if (area.Empty()) return;
  Flush();
  MarkInked(area);
  const InkOnPaper& onPaper = TableFor(color);
  const std::uint32_t paper = paper_;  // kept out of memory the stores may touch
  for (int row = area.top; row < area.bottom; ++row) {
    const std::uint8_t* src = alpha + static_cast<std::ptrdiff_t>(row - y) * width + (area.left - x);
    std::uint32_t* dst = Row(row) + area.left;
    for (int left = area.Width(); left > 0;) {
      // A glyph's box is mostly empty, at large sizes in long runs, and its
      // strokes are solid inside: eight empty texels at a time leave their
      // pixels untouched, eight solid ones take the ink, unread either way.
      const int run = std::min(left, 8);
      left -= run;
      if (run == 8) {
        std::uint64_t eight;
        std::memcpy(&eight, src, sizeof eight);
        if (eight == 0 || eight == ~std::uint64_t{0}) {
          if (eight != 0) std::fill(dst, dst + 8, onPaper.pixels[255]);
          src += 8;
          dst += 8;
          continue;
        }
      }
      for (const std::uint8_t* const end = src + run; src != end; ++src, ++dst) {
        // On the paper one lookup, whatever the coverage (0 leaves the
        // paper): no branch on it, which glyph edges make unpredictable.
        const std::uint32_t a = *src;
        const std::uint32_t under = *dst;
        if (under == paper) {
          *dst = onPaper.pixels[a];
        } else if (a == 255) {
          *dst = onPaper.pixels[255];
        } else if (a != 0) {
          *dst = Blend(a, under, color, *format_);
        }
      }
    }
  }
}

void Canvas::Picture(std::span<const std::uint32_t> argb, const PixelRect& at) {
  const PixelRect area = at.Intersect(clip_);
  if (area.Empty() || argb.size() != static_cast<std::size_t>(at.Width()) * at.Height()) return;
  Flush();
  MarkInked(area);
  const SDL_PixelFormat& format = *format_;
  for (int row = area.top; row < area.bottom; ++row) {
    const std::uint32_t* src = &argb[static_cast<std::size_t>(row - at.top) * at.Width() + (area.left - at.left)];
    for (std::uint32_t* dst = Row(row) + area.left; dst != Row(row) + area.right; ++dst, ++src) {
      const std::uint32_t alpha = *src >> 24;
      if (alpha == 0) continue;
      const auto channel = [&](int from, int to) {
        const std::uint32_t own = (*src >> from) & 0xFF;
        return (alpha == 255 ? own : BlendOverChannel(own, alpha, (*dst >> to) & 0xFF)) << to;
      };
      *dst = channel(16, format.Rshift) | channel(8, format.Gshift) | channel(0, format.Bshift) | (*dst & 0xFF000000u) |
             opaque_;
    }
  }
}

void Canvas::Finish() { Flush(); }

void Canvas::Present(const PixelRect& area) {
  Finish();
  const PixelRect shown = area.Intersect(bounds_);
  if (shown.Empty()) return;
  if (copy_) {
    SDL_Rect rect = ToSdl(shown);
    SDL_BlitSurface(copy_.get(), &rect, Destination(), &rect);
  }
  if (!window_) {
    if (present_) present_(shown);
    return;
  }
  if (windowPixels_) windowPixels_->Show(ToSdl(shown), shown == bounds_);
}

namespace {

class WindowSurface final : public WindowPixels {
 public:
  explicit WindowSurface(SDL_Window* window) : window_(window) {}
  SDL_Surface* Surface() override { return SDL_GetWindowSurface(window_); }
  // SDL's renderer for the window follows its surface.
  SDL_Renderer* MakeRenderer() override { return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE); }
  void Show(const SDL_Rect& area, bool whole) override {
    if (whole) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, &area, 1);
    }
  }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<WindowPixels> OpenWindowSurface(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<WindowSurface>(window);
}

std::vector<std::uint32_t> RgbPixelsOf(const SDL_Surface* surface) {
  if (!surface) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * surface->h);
  SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                    SDL_PIXELFORMAT_RGB888, pixels.data(), surface->w * 4);
  for (auto& pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

}  // namespace kit::sdl
