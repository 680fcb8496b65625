// The frame's texts as a screen reader is to meet them: each string the
// record draws, where it is, and whether it is a button (a string inside
// an outline, four lines one after another that are a rectangle's sides,
// which is how the game and its boxes draw what the mouse can press). For
// a page to lay a text layer over its pixels; the game knows nothing of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/record.h"

namespace kit {

// In the game's pixels.
struct TextBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TextBox&) const = default;
};

struct ShownText {
  Text text;
  TextBox box;
  // The line height as drawn: the bigger, the more it matters.
  int size = 0;
  bool button = false;
  // For a button: the rectangle around it, where a click presses it.
  TextBox area;
  bool operator==(const ShownText&) const = default;
};

// A text's width and line height in its font, unscaled.
using TextWidth = std::function<int(Font, TextView)>;
using LineHeight = std::function<int(Font)>;

// Every string that shows something, top to bottom and left to right.
std::vector<ShownText> TextsOf(const Record& frame, const TextWidth& width, const LineHeight& height);

// The texts as JSON, for the page: [{"t":…,"x":…,"y":…,"w":…,"h":…,"s":…,
// "b":[x,y,w,h]}], "b" only on buttons.
std::string TextsAsJson(const std::vector<ShownText>& texts);

// The length of a bar along the frame's bottom edge from its left end (a
// line at least 2 pixels thick lying on row height, as the game draws the
// time left); none where the frame has none.
std::optional<float> BottomBarOf(const Record& frame, int height);

// The whole seconds a bar that shrinks at a steady pace has left, judged
// from how fast it has shrunk since it was seen first: so the page can tell
// the time left without knowing how long a game lasts.
class BarClock {
 public:
  // The bar's length in this frame (none: no bar) at the kit's clock.
  // None until it has shrunk for a second; after that never more than
  // before, however the pace measured wavers.
  std::optional<int> SecondsLeft(std::optional<float> length, std::int32_t nowMs);

 private:
  std::optional<float> firstLength_;
  std::int32_t firstMs_ = 0;
  float lastLength_ = 0;
  std::optional<int> said_;
};

}  // namespace kit
