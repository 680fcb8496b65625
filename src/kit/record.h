// A frame as the list of its drawings, each with the drawing state it was
// made in: what the game drew, for a back end to present and for a test to
// read. The drawing state of the open window lives here once, too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "kit/kit.h"

namespace kit {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// Each channel clamped to 0-255.
inline Rgb ClampedRgb(int r, int g, int b) {
  const auto channel = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
  return {channel(r), channel(g), channel(b)};
}

// What the drawing calls use; set by the kit's setters.
struct DrawState {
  Rgb ink{255, 255, 255};
  Rgb paper{0, 0, 0};
  bool alphaBlend = false;
  float lineWidth = 1;
  Scale scale;
  float rotation = 0;
  Font font = noFont;
};

namespace draw {

// Covers everything: what came before it in the frame is dropped.
struct Clear {
  Rgb paper;
  bool operator==(const Clear&) const = default;
};

// As DrawLine was called: the back end turns it into pixels.
struct Line {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool drawLastPixel = false;
  Rgb ink;
  bool alphaBlend = false;
  float width = 1;
  Scale scale;
  float rotation = 0;
  bool operator==(const Line&) const = default;
};

// As DrawTextAt was called. Its characters are kept by the record
// (Record::TextOf): a short text in the record's own buffer, a long one
// shared.
struct TextLine {
  float x = 0, y = 0;
  Rgb ink;
  Scale scale;
  float rotation = 0;
  Font font = noFont;
  // Short texts: where in the record's buffer.
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  // Long texts, and every text drawn as a SharedText.
  SharedText shared;
  bool isShared = false;
};

// A picture the back end keeps under id (a box's icon), over width x height
// of the game's pixels from (x, y), laid over what is below by its alpha.
// The back end makes it at each scale, sharp, not stretched.
struct Picture {
  int x = 0, y = 0, width = 0, height = 0;
  int id = 0;
  bool operator==(const Picture&) const = default;
};

using Command = std::variant<Clear, Line, TextLine, Picture>;

}  // namespace draw

class Record {
 public:
  // Texts from this many code units on are kept shared, not copied into the
  // buffer: an unchanged long text is then neither copied nor compared anew.
  static constexpr std::size_t longText = 4096;

  void Clear(Rgb paper);
  void Add(const draw::Line& line);
  void Add(const draw::Picture& picture);
  // before: the record of the frame before, whose long text at the same
  // place is shared where it is the same.
  void Add(draw::TextLine placement, TextView text, const Record* before);
  void Add(draw::TextLine placement, const SharedText& text);

  const std::vector<draw::Command>& Commands() const { return commands_; }
  std::size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }
  const draw::Command& operator[](std::size_t index) const { return commands_[index]; }
  TextView TextOf(const draw::TextLine& text) const;
  // Whether the drawing at index here sets the very pixels that the one at
  // otherIndex of other sets, on the same pixels below it. sameShortTexts:
  // SameShortTexts(other) is known true, so that a short text at the same
  // place of both buffers is the same without comparing it.
  bool Same(std::size_t index, const Record& other, std::size_t otherIndex, bool sameShortTexts = false) const;
  // Whether both records keep the same short texts in the same order: an
  // unchanged screen's texts compared at once, not one by one.
  bool SameShortTexts(const Record& other) const { return texts_ == other.texts_; }
  bool StartsWithClear() const { return !commands_.empty() && std::holds_alternative<draw::Clear>(commands_.front()); }
  // Empty again; the room stays for the next frame.
  void Reset();

 private:
  std::vector<draw::Command> commands_;
  Text texts_;  // the short texts, one after another
};

}  // namespace kit
