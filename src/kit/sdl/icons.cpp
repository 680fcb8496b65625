/*
 * Turns an icon into pixels by testing points instead of tracing outlines. RasteriseIcon spreads
 * sample points over each pixel and asks IconAt for the colour at each; IconAt hands the point to
 * the chosen icon's function. Those functions measure distances to points, segments or a triangle
 * and decide from the outside in: transparent first, then the mark, then rim or fill. The pixel
 * size enters only in RasteriseIcon, so the proportions hold at every size.
 */
#include "kit/sdl/icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kit::sdl {
namespace {

// Shapes in the unit square, y downwards.
struct Point {
  double x;
  double y;
};

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Projects p onto the line through a and b, clamped to the segment, so beyond an end the distance
// is to that end. The two ends must differ: their squared distance is the divisor.
double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// A bar with round ends.
bool InCapsule(Point p, Point a, Point b, double radius) { return DistanceToSegment(p, a, b) <= radius; }

// Negative inside the triangle (corners in either order), positive outside.
double SignedDistanceToTriangle(Point p, const std::array<Point, 3>& corners) {
  double nearest = 1e9;
  int sides = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const Point a = corners[i];
    const Point b = corners[(i + 1) % 3];
    nearest = std::min(nearest, DistanceToSegment(p, a, b));
    // The sign tells on which side of this edge p lies. Inside, all three agree and the sum is 3
    // or -3, depending on the corners' order.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    sides += cross > 0 ? 1 : cross < 0 ? -1 : 0;
  }
  return std::abs(sides) == 3 ? -nearest : nearest;
}

constexpr std::uint32_t informationRing = 0x174E9C;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t warningRing = 0xB07400;
constexpr std::uint32_t errorRing = 0x9C1E1E;

// The colour of the icon at one point; nullopt where it is transparent.
std::optional<std::uint32_t> InformationAt(Point p) {
  const double fromCentre = Distance(p, {0.5, 0.5});
  if (fromCentre > 0.48) return std::nullopt;
  if (Distance(p, {0.5, 0.27}) <= 0.075 || InCapsule(p, {0.5, 0.43}, {0.5, 0.75}, 0.065)) return white;
  return fromCentre > 0.445 ? informationRing : informationBlue;
}

std::optional<std::uint32_t> WarningAt(Point p) {
  // The triangle's corners are rounded: every point within the radius of a
  // smaller triangle.
  constexpr double rounding = 0.07;
  // Subtracting the radius moves the outline outwards: the base at y 0.87 ends at 0.94.
  const double edge = SignedDistanceToTriangle(p, {{{0.5, 0.12}, {0.91, 0.87}, {0.09, 0.87}}}) - rounding;
  if (edge > 0) return std::nullopt;
  if (Distance(p, {0.5, 0.76}) <= 0.06 || InCapsule(p, {0.5, 0.36}, {0.5, 0.62}, 0.06)) return warningMark;
  return edge > -0.045 ? warningRing : warningAmber;
}

std::optional<std::uint32_t> ErrorAt(Point p) {
  const double fromCentre = Distance(p, {0.5, 0.5});
  if (fromCentre > 0.48) return std::nullopt;
  if (InCapsule(p, {0.32, 0.32}, {0.68, 0.68}, 0.065) || InCapsule(p, {0.68, 0.32}, {0.32, 0.68}, 0.065)) return white;
  return fromCentre > 0.445 ? errorRing : errorRed;
}

std::optional<std::uint32_t> IconAt(Icon icon, Point p) {
  switch (icon) {
    case Icon::information: return InformationAt(p);
    case Icon::warning: return WarningAt(p);
    case Icon::error: return ErrorAt(p);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::uint32_t> RasteriseIcon(Icon icon, int size) {
  constexpr int samples = 8;  // per pixel and axis
  // Empty for a size of zero or less. Pixels start at 0, so those no sample hits stay transparent.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(size, 0)) * std::max(size, 0));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Colour summed over the covered samples: straight alpha.
      double red = 0, green = 0, blue = 0;
      int covered = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Samples lie at the centres of their cells: at size 16 the first x is 0.5 / 8 / 16,
          // about 0.004.
          const Point p{(x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size};
          const auto color = IconAt(icon, p);
          if (!color) continue;
          ++covered;
          red += (*color >> 16) & 0xFF;
          green += (*color >> 8) & 0xFF;
          blue += *color & 0xFF;
        }
      }
      if (covered == 0) continue;
      auto channel = [&](double sum) { return static_cast<std::uint32_t>(std::lround(sum / covered)); };
      // Rounded down: 32 of the 64 samples give 127, all 64 give 255.
      const auto alpha = static_cast<std::uint32_t>(covered * 255 / (samples * samples));
      pixels[static_cast<std::size_t>(y) * size + x] =
          alpha << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
    }
  }
  return pixels;
}

}  // namespace kit::sdl
