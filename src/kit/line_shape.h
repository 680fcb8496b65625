// What a recorded line covers, as a back end fills it: platform-free, so that
// the geometry is the same on every back end and tested without a window.
#pragma once

#include <algorithm>
#include <variant>

#include "kit/record.h"

namespace kit {

// Half-open: [left, right) x [top, bottom).
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // The smallest rect holding both; an empty one adds nothing.
  PixelRect Union(const PixelRect& other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  PixelRect Intersect(const PixelRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  bool operator==(const PixelRect&) const = default;
};

namespace shape {

// A 1-pixel line from one pixel to the other, by Bresenham; the last one
// only with drawLastPixel. At a scale, the ends are in the game's pixels and
// each pixel of the line is a cell x cell square of the target's.
struct PixelLine {
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
  bool drawLastPixel = false;
  int cell = 1;
  bool operator==(const PixelLine&) const = default;
};

// Opaque, so blended or not the pixels take the ink.
struct Box {
  PixelRect rect;
  bool operator==(const Box&) const = default;
};

// Two triangles, 0-1-2 and 0-2-3; a pixel whose centre lies inside is set.
struct Quad {
  float x[4] = {};
  float y[4] = {};
  bool alphaBlend = false;
  bool operator==(const Quad&) const = default;
};

}  // namespace shape

// std::monostate: the line sets no pixel.
using LineShape = std::variant<std::monostate, shape::PixelLine, shape::Box, shape::Quad>;

// The line scaled and turned about its start, widened to its width, in the
// pixels of a target pixelScale times the game's size: a line keeps the
// game pixels it covers, each one pixelScale x pixelScale (scaling the
// line's ends and width instead would move a thin line by a row).
LineShape ShapeOf(const draw::Line& line, int pixelScale = 1);

// Where the shape may set pixels; a quad's with a pixel more on each side for
// the rasteriser's rounding.
PixelRect ExtentOf(const LineShape& shape);

}  // namespace kit
