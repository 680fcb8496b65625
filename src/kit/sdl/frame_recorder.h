// A frame as the list of its drawings, drawn when it is presented, and then
// only where it differs from the frame on screen: a frame that draws what is
// already there is neither drawn nor presented again, and one in which only
// the time bar moved redraws and presents a strip of pixels.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/sdl/canvas.h"

namespace kit::sdl {

class GlyphFont;

class FrameRecorder {
 public:
  explicit FrameRecorder(Canvas canvas) : canvas_(std::move(canvas)) {}

  // --- The drawings of the frame, in order ------------------------------------
  // Covers everything: what came before it in the frame is dropped.
  void Clear(SDL_Color color);
  void Line(int fromX, int fromY, int toX, int toY, bool drawLastPixel, SDL_Color color);
  void FillRect(const PixelRect& rect, SDL_Color color);
  void Quad(const SDL_Vertex (&corners)[4], bool blend);
  // The font must outlive the recorder.
  void Text(GlyphFont& font, std::u16string_view text, float x, float y, Scale scale, float degrees, SDL_Color color);

  // Puts the drawings so far into the target's pixels, to read them back
  // before the frame is presented.
  void DrawSoFar();
  // The window lost what it showed (exposed, restored, resized...): the next
  // frame is drawn and presented whole, changed or not.
  void Repaint() { repaint_ = true; }

  enum class Outcome { unchanged, partial, whole };
  // Ends the frame and shows it.
  Outcome Present();

 private:
  enum class Kind : std::uint8_t { clear, line, fill, quad, text };
  struct Command {
    Kind kind = Kind::clear;
    bool flag = false;  // line: drawLastPixel; quad: blend
    std::uint8_t r = 0, g = 0, b = 0;
    int ints[4] = {};      // line ends, rect
    float floats[8] = {};  // quad corners; text x, y, scale, degrees
    GlyphFont* font = nullptr;
    bool longText = false;        // in longTexts, at textStart
    std::uint32_t textStart = 0;  // in texts
    std::uint32_t textLength = 0;
    // Where it may set pixels; known once asked for.
    mutable bool extentKnown = false;
    mutable PixelRect extent;

    bool SameDrawing(const Command& other) const;
  };
  struct Frame {
    std::vector<Command> commands;
    std::u16string texts;
    // Long lines as copies of their own, shared with the frame before when
    // they are the same: an unchanged long line is compared once, and
    // neither copied again nor compared again.
    std::vector<std::shared_ptr<const std::u16string>> longTexts;

    std::u16string_view TextOf(const Command& command) const {
      if (command.longText) return *longTexts[command.textStart];
      return std::u16string_view(texts).substr(command.textStart, command.textLength);
    }
    bool Same(std::size_t index, const Frame& other, std::size_t otherIndex) const;
    bool StartsWithClear() const { return !commands.empty() && commands.front().kind == Kind::clear; }
    void Reset() {
      commands.clear();
      texts.clear();
      longTexts.clear();
    }
  };

  Command& Add(Kind kind, SDL_Color color);
  const PixelRect& ExtentOf(const Frame& frame, const Command& command);
  // Where the pixels of the frame can differ from those of the one on screen.
  PixelRect Changes();
  void DrawCommands(std::size_t from);
  void EndFrame();

  Canvas canvas_;
  Frame pending_;
  Frame shown_;
  std::size_t drawn_ = 0;    // of pending_, already in the pixels
  bool shownKnown_ = false;  // the pixels on screen are shown_ drawn on a clear
  bool touched_ = false;     // the pixels were drawn on since the last present
  bool repaint_ = true;
};

}  // namespace kit::sdl
