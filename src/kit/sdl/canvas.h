// Where a frame is drawn: straight into 32-bit pixels (the desktop window's
// layout, or the browser's image data's with red and blue swapped), in the very
// arithmetic SDL's own blits use, so that the result is the one SDL would give
// at a fraction of its cost. What only SDL draws (quads, turned or mirrored
// images) goes through its software renderer on the same pixels, in order
// with the rest. A target of another pixel layout gets a 32-bit copy, turned
// into its layout when presented.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/line_shape.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

using kit::PixelRect;

class Canvas {
 public:
  // Draws for the window, in its pixels (OpenWindowPixels), and presents to
  // it. The window keeps its size.
  explicit Canvas(SDL_Window* window);
  // Draws for a plain surface; presenting hands the area on.
  explicit Canvas(SDL_Surface* surface, std::function<void(const PixelRect&)> present = {});

  // How many of the target's pixels make one of the game's, each way: the
  // target is that many times the game's size. It may change between
  // frames (the window moved to a screen of another density).
  void SetScale(int scale) {
    if (scale < 1) scale = 1;
    if (scale != scale_) Forget();
    scale_ = scale;
  }
  int Scale() const { return scale_; }

  // The target's pixels may have been changed behind the canvas (a new
  // window surface, say): the next clear sets every pixel of its area.
  void Forget() { inkKnown_ = false; }

  // Starts drawing; false when there is no target to draw on. Everything
  // drawn until the next Begin is kept inside clip.
  bool Begin(const PixelRect& clip);
  // The whole target, empty before Begin.
  PixelRect Bounds() const { return bounds_; }
  PixelRect Clip() const { return clip_; }

  // Everything in the target's pixels; a line's ends in the game's, as
  // its shape says.
  void Clear(SDL_Color color);
  void Line(const shape::PixelLine& line, SDL_Color color);
  void FillRect(const PixelRect& rect, SDL_Color color);
  void Quad(const shape::Quad& quad, SDL_Color color);
  // A white image whose alpha is coverage, tinted with color and blended at
  // (x, y) as SDL blends such a texture.
  void Coverage(const std::uint8_t* alpha, int width, int height, int x, int y, SDL_Color color);
  // Pixels filling area row by row, 0xAARRGGBB with straight alpha, laid
  // over what is there by their alpha as SDL blits such a surface; none
  // where they are not as many.
  void Picture(std::span<const std::uint32_t> argb, const PixelRect& area);
  // For drawing that only SDL's renderer can do: ready for it, and ordered
  // with what is drawn here. Its textures go before the canvas.
  SDL_Renderer* Renderer();
  // The same, for drawing that stays inside area.
  SDL_Renderer* RendererFor(const PixelRect& area);
  // Ends the frame: every drawing is in the target's pixels.
  void Finish();
  // Shows the part of the target on screen.
  void Present(const PixelRect& area);
  // Whether the window shows the frame's texts (WindowPixels::ShowsTexts);
  // a plain surface has no use for them.
  bool ShowsTexts() const { return window_ && windowPixels_ && windowPixels_->ShowsTexts(); }
  // The frame's texts to the window (WindowPixels::ShowTexts).
  void ShowTexts(const std::string& texts) {
    if (ShowsTexts()) windowPixels_->ShowTexts(texts);
  }
  // And the seconds left on its time bar (WindowPixels::ShowTimeLeft).
  void ShowTimeLeft(int seconds) {
    if (ShowsTexts()) windowPixels_->ShowTimeLeft(seconds);
  }
  // The pixels on screen, in the target's layout; nullptr where none.
  SDL_Surface* Shown() const { return Destination(); }

 private:
  // A glyph's pixel over the paper, by coverage, for one ink: nearly every
  // pixel a glyph covers lies on the paper, and SDL's arithmetic on it is
  // then the same for the whole frame.
  struct InkOnPaper {
    std::uint32_t ink = 0;
    std::uint32_t paper = 0;
    bool valid = false;
    std::array<std::uint32_t, 256> pixels{};
  };
  struct FreeSurface {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  struct DestroyRenderer {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  };

  // Where anything but the paper may lie, by bands of rows: the columns
  // from left to right. A clear on that paper need only set those.
  struct Inked {
    int left = 0;
    int right = 0;
  };
  static constexpr int bandRows = 16;

  // The 32-bit copy, where the surface itself has another layout.
  void CopyIfNeeded(SDL_Surface* surface);
  SDL_Surface* Destination() const;
  SDL_Surface* Target() const;
  void Flush();
  const InkOnPaper& TableFor(SDL_Color color);
  // The pixel it set (paper_ when none).
  std::uint32_t Fill(const PixelRect& rect, SDL_Color color);
  // Whether a fill in color sets every byte alike.
  bool GreyFill(SDL_Color color) const;
  // What a fill in color sets every pixel to.
  std::uint32_t PixelOf(SDL_Color color) const;
  // Area (inside the clip) may hold other pixels than the paper now.
  void MarkInked(const PixelRect& area);
  // Sets the paper where something else may lie: outside the inked bands
  // the paper is there already.
  void ClearInked(SDL_Color color);
  std::uint32_t* Row(int y) const { return reinterpret_cast<std::uint32_t*>(pixels_ + y * pitch_); }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPixels> windowPixels_;  // the window's, outliving what draws on them
  SDL_Surface* surface_ = nullptr;
  std::function<void(const PixelRect&)> present_;
  std::unique_ptr<SDL_Surface, FreeSurface> copy_;
  // After the copy it may draw on: destroyed before it.
  std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer_;
  int scale_ = 1;
  PixelRect bounds_;
  PixelRect clip_;
  std::uint8_t* pixels_ = nullptr;
  int pitch_ = 0;
  SDL_PixelFormat* format_ = nullptr;
  bool queued_ = false;                // the renderer holds drawing not yet in the pixels
  PixelRect rendered_;                 // where it may draw
  std::uint32_t opaque_ = 0;           // the padding byte's bits, where the layout shows them
  std::uint32_t paper_ = 0;            // what the last clear left in every pixel
  std::vector<Inked> inked_;           // a band each
  bool inkKnown_ = false;              // outside inked_ every pixel is paper_
  const void* inkedPixels_ = nullptr;  // the target inked_ tells of
  std::array<InkOnPaper, 4> tables_;
  std::size_t nextTable_ = 0;
};

// A surface's pixels as 0xRRGGBB, row by row; none without one.
std::vector<std::uint32_t> RgbPixelsOf(const SDL_Surface* surface);

}  // namespace kit::sdl
