#include "kit/line_shape.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kit {

LineShape ShapeOf(const draw::Line& line, int pixelScale) {
  const int s = std::max(pixelScale, 1);
  // The end point, scaled and rotated about the start. Unturned, the sums
  // are those of cos 0 = 1 and sin 0 = 0 without asking for them: the
  // presenter works out the shape of every line it draws.
  const double dx = (line.x2 - line.x1) * line.scale.x;
  const double dy = (line.y2 - line.y1) * line.scale.y;
  double endX = line.x1 + dx;
  double endY = line.y1 + dy;
  if (line.rotation != 0 || !std::isfinite(dx) || !std::isfinite(dy)) {
    const double radians = line.rotation * std::numbers::pi / 180;
    endX = line.x1 + dx * std::cos(radians) - dy * std::sin(radians);
    endY = line.y1 + dx * std::sin(radians) + dy * std::cos(radians);
  }
  const int fromX = static_cast<int>(std::floor(line.x1));
  const int fromY = static_cast<int>(std::floor(line.y1));
  const int toX = static_cast<int>(std::floor(endX + 1e-9));
  const int toY = static_cast<int>(std::floor(endY + 1e-9));
  const int width = static_cast<int>(std::lround(line.width));

  if (width <= 1) {
    if (fromX == toX && fromY == toY && !line.drawLastPixel) return std::monostate{};
    return shape::PixelLine{fromX, fromY, toX, toY, line.drawLastPixel, s};
  }

  const double half = line.width / 2.0;
  if (fromX == toX || fromY == toY) {
    // Axis-aligned: the pixels along the segment as a 1-px line would set
    // them, widened to the rows (or columns) whose centres lie in the band.
    const bool horizontal = fromY == toY && fromX != toX;
    const int from = horizontal ? fromX : fromY;
    int to = horizontal ? toX : toY;
    if (!line.drawLastPixel) {
      if (from == to) return std::monostate{};
      to += from < to ? -1 : 1;
    }
    const double across = horizontal ? line.y1 : line.x1;
    const int bandStart = static_cast<int>(std::floor(across - half + 0.5));
    const int bandEnd = static_cast<int>(std::floor(across + half + 0.5));
    const int lo = std::min(from, to);
    const int length = std::abs(to - from) + 1;
    const PixelRect rect =
        horizontal ? PixelRect{lo, bandStart, lo + length, bandEnd} : PixelRect{bandStart, lo, bandEnd, lo + length};
    return shape::Box{{rect.left * s, rect.top * s, rect.right * s, rect.bottom * s}};
  }

  // Any other direction: a quad of the width along the segment, one pixel
  // longer with the last pixel.
  const double length = std::hypot(endX - line.x1, endY - line.y1);
  const double alongX = (endX - line.x1) / length;
  const double alongY = (endY - line.y1) / length;
  const double tailX = endX + (line.drawLastPixel ? alongX : 0);
  const double tailY = endY + (line.drawLastPixel ? alongY : 0);
  const double normalX = -alongY * half;
  const double normalY = alongX * half;
  const double x[] = {line.x1 + normalX, line.x1 - normalX, tailX - normalX, tailX + normalX};
  const double y[] = {line.y1 + normalY, line.y1 - normalY, tailY - normalY, tailY + normalY};
  shape::Quad quad;
  // Its corners at the target's scale; the rasteriser fills the pixels
  // whose centres they enclose.
  for (int i = 0; i < 4; ++i) {
    quad.x[i] = static_cast<float>(x[i] * s);
    quad.y[i] = static_cast<float>(y[i] * s);
  }
  quad.alphaBlend = line.alphaBlend;
  return quad;
}

PixelRect ExtentOf(const LineShape& shape) {
  if (const auto* line = std::get_if<shape::PixelLine>(&shape)) {
    const int cell = line->cell;
    return {std::min(line->fromX, line->toX) * cell, std::min(line->fromY, line->toY) * cell,
            (std::max(line->fromX, line->toX) + 1) * cell, (std::max(line->fromY, line->toY) + 1) * cell};
  }
  if (const auto* box = std::get_if<shape::Box>(&shape)) return box->rect;
  if (const auto* quad = std::get_if<shape::Quad>(&shape)) {
    const auto [left, right] = std::minmax({quad->x[0], quad->x[1], quad->x[2], quad->x[3]});
    const auto [top, bottom] = std::minmax({quad->y[0], quad->y[1], quad->y[2], quad->y[3]});
    return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
            static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
  }
  return {};
}

}  // namespace kit
