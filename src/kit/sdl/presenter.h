// Shows the game's frames: each record is drawn only where it differs from
// the one on screen, so a frame that draws what is already there is neither
// drawn nor presented again, and one in which only the time bar moved redraws
// and presents a strip of pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "kit/record.h"
#include "kit/sdl/canvas.h"
#include "kit/sdl/glyph_font.h"
#include "kit/text_layer.h"

namespace kit::sdl {

class Presenter {
 public:
  // The font a text recorded with this id is laid out in; it must outlive
  // the presenter.
  using FontOf = std::function<GlyphFont&(Font)>;
  // Its glyphs for a target factor times the game's size (PixelScale); it
  // must live until the scale changes. nullptr: the font's own, stretched.
  using ImagesOf = std::function<GlyphFont*(Font, int factor)>;
  // A picture's pixels at factor times its recorded size, row by row,
  // 0xAARRGGBB with straight alpha; they must live until the scale changes.
  using PictureOf = std::function<std::span<const std::uint32_t>(int id, int factor)>;

  Presenter(Canvas canvas, FontOf fontOf, ImagesOf imagesOf = {}, PictureOf pictureOf = {})
      : canvas_(std::move(canvas)),
        fontOf_(std::move(fontOf)),
        imagesOf_(std::move(imagesOf)),
        pictureOf_(std::move(pictureOf)) {}

  // The target's pixels per game pixel, each way; the next frame is drawn
  // whole at it.
  void SetScale(int factor);
  int Scale() const { return canvas_.Scale(); }

  // The window lost what it showed (exposed, restored, resized...): the next
  // frame is drawn and presented whole, changed or not.
  void Repaint() { repaint_ = true; }
  // The same where the target's pixels themselves may be new (the window's
  // surface made anew at another size): every pixel is set again.
  void PixelsLost() {
    canvas_.Forget();
    repaint_ = true;
  }

  // The frame on screen drawn and presented again, whole, as it is now (at
  // another scale, say): for a time the game draws no frame of its own.
  void Redraw();

  // What the window showed last put on screen again, from the pixels kept
  // for it.
  void ShowAgain() { canvas_.Present(canvas_.Bounds()); }
  // The pixels on screen; nullptr where none.
  SDL_Surface* Shown() const { return canvas_.Shown(); }

  // Whether a frame is on screen: before the first, the window shows what the
  // system put there.
  bool ShowsAFrame() const { return !shown_.empty(); }

  enum class Outcome { unchanged, partial, whole };
  // A frame that does not start with a clear draws over what is on screen.
  Outcome Present(const Record& frame);

  // The seconds left on the frame's time bar, along the bottom of a window
  // height game pixels high, to the window when they change: for a screen
  // reader, read from the drawing as a player reads the bar.
  void ShowTimeLeft(const Record& frame, int height, std::int32_t nowMs);

 private:
  using Extents = std::vector<std::optional<PixelRect>>;

  // Where the drawing may set pixels; worked out once per drawing.
  const PixelRect& ExtentOf(const Record& record, std::size_t index, Extents& known);
  // Where the pixels of the frame can differ from those on screen.
  PixelRect Changes(const Record& frame);
  void Draw(const Record& frame);
  // The frame's texts to the window, where they differ from those it has.
  void ShowTexts(const Record& frame);
  PixelScale AtScale(Font font);

  Canvas canvas_;
  FontOf fontOf_;
  ImagesOf imagesOf_;
  PictureOf pictureOf_;
  // What is on screen, and the extents of its drawings found so far; a
  // copy, whose room is kept from frame to frame.
  Record shown_;
  Extents shownExtents_;
  Extents newExtents_;
  bool shownKnown_ = false;  // the pixels on screen are shown_ drawn on a clear
  bool repaint_ = true;
  std::vector<ShownText> shownTexts_;
  bool textsShown_ = false;
  BarClock barClock_;
  std::optional<int> shownSecondsLeft_;
};

}  // namespace kit::sdl
