/*
 * Reads the draw commands recorded for one frame back into what they show: texts with their
 * places, the outlines around them, and a bar along the bottom edge. TextsOf gathers the outlines
 * first, then measures each text and matches it against them, and TextsAsJson writes out the
 * resulting list. BottomBarOf gives the bar's length, which is what BarClock takes. BarClock alone
 * keeps state from frame to frame, so its calls must come in time order.
 */
#include "kit/text_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "kit/text.h"

namespace kit {
namespace {

struct Point {
  float x = 0, y = 0;
};

// The scale stretches a line away from its first point: from x 10 to 20 at scale 2 it ends at 30.
// Rotation is not applied here, so both callers turn rotated lines away first.
Point EndOf(const draw::Line& line) {
  return {line.x1 + (line.x2 - line.x1) * line.scale.x, line.y1 + (line.y2 - line.y1) * line.scale.y};
}

// A pixel of slack, for sides that stop just short of a corner or run just past it.
bool Near(float a, float b) { return std::abs(a - b) <= 1.0f; }

// A straight line as the span it covers: across (x) or down (y).
struct Side {
  bool across = false;
  float at = 0;            // y of a line across, x of one down
  float from = 0, to = 0;  // from <= to
};

// None for a rotated or slanted line and for one of no length, which has no direction to sort it
// by.
std::optional<Side> SideOf(const draw::Line& line) {
  if (line.rotation != 0) return std::nullopt;
  const Point end = EndOf(line);
  if (end.y == line.y1 && end.x != line.x1)
    return Side{true, line.y1, std::min(line.x1, end.x), std::max(line.x1, end.x)};
  if (end.x == line.x1 && end.y != line.y1)
    return Side{false, line.x1, std::min(line.y1, end.y), std::max(line.y1, end.y)};
  return std::nullopt;
}

// Four lines one after another that are the four sides of one rectangle,
// in whatever order and direction: an outline.
std::optional<TextBox> RectangleOf(const draw::Line* const lines[4]) {
  std::vector<Side> across, down;
  for (int i = 0; i < 4; ++i) {
    const std::optional<Side> side = SideOf(*lines[i]);
    if (!side) return std::nullopt;
    (side->across ? across : down).push_back(*side);
  }
  if (across.size() != 2 || down.size() != 2) return std::nullopt;
  // Sorted by place, so that index 0 is the top or left side whichever was drawn first.
  if (across[0].at > across[1].at) std::swap(across[0], across[1]);
  if (down[0].at > down[1].at) std::swap(down[0], down[1]);
  const float left = down[0].at, right = down[1].at, top = across[0].at, bottom = across[1].at;
  // Also turns away two sides drawn on top of each other, 0 apart.
  if (right - left < 2 || bottom - top < 2) return std::nullopt;
  // Each side must span from corner to corner, or four lines crossing like a # would pass. With
  // left 10 and right 110, a side from 10 to 109 passes and one from 10 to 100 does not.
  for (const Side& side : across)
    if (!Near(side.from, left) || !Near(side.to, right)) return std::nullopt;
  for (const Side& side : down)
    if (!Near(side.from, top) || !Near(side.to, bottom)) return std::nullopt;
  return TextBox{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                 static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(bottom - top))};
}

std::vector<TextBox> RectanglesOf(const Record& frame) {
  std::vector<TextBox> found;
  const auto& commands = frame.Commands();
  // Written as a sum because the size is unsigned: size() - 4 would wrap round for a frame of
  // fewer than four commands.
  for (std::size_t i = 0; i + 4 <= commands.size(); ++i) {
    const draw::Line* lines[4] = {};
    for (std::size_t k = 0; k < 4; ++k) lines[k] = std::get_if<draw::Line>(&commands[i + k]);
    if (!lines[0] || !lines[1] || !lines[2] || !lines[3]) continue;
    if (auto rectangle = RectangleOf(lines)) {
      found.push_back(*rectangle);
      // With the loop's own step this passes all four lines, so no line serves two outlines. After
      // a failed match the start moves by one only, so an outline behind a stray line is still
      // found.
      i += 3;
    }
  }
  return found;
}

bool Inside(const TextBox& inner, const TextBox& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

// True for an empty text as well.
bool Blank(TextView text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

void AppendJsonString(std::string& out, TextView text) {
  out += '"';
  for (const char c : ToUtf8(text)) {
    // Plain char may be signed; the bytes of a non-ASCII character would then be negative, count
    // as below 0x20 and be escaped one by one.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendBox(std::string& out, const TextBox& box) {
  out += std::to_string(box.left) + ',' + std::to_string(box.top) + ',' + std::to_string(box.width) + ',' +
         std::to_string(box.height);
}

}  // namespace

std::vector<ShownText> TextsOf(const Record& frame, const TextWidth& width, const LineHeight& height) {
  // Collected before any text is looked at, since an outline may be drawn after the text it
  // surrounds.
  const std::vector<TextBox> rectangles = RectanglesOf(frame);
  std::vector<ShownText> texts;
  for (const draw::Command& command : frame.Commands()) {
    const auto* line = std::get_if<draw::TextLine>(&command);
    if (!line) continue;
    const TextView text = frame.TextOf(*line);
    if (Blank(text)) continue;
    ShownText shown;
    shown.text = Text(text);
    const float w = static_cast<float>(width(line->font, text)) * std::abs(line->scale.x);
    const float h = static_cast<float>(height(line->font)) * std::abs(line->scale.y);
    // A mirrored text reaches back from its place.
    const float left = line->scale.x < 0 ? line->x - w : line->x;
    const float top = line->scale.y < 0 ? line->y - h : line->y;
    shown.box = {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)), static_cast<int>(std::ceil(w)),
                 static_cast<int>(std::ceil(h))};
    shown.size = static_cast<int>(std::lround(h));
    // The largest outline around it: the one a hovered button keeps when
    // its inner ones come and go.
    for (const TextBox& rectangle : rectangles) {
      if (!Inside(shown.box, rectangle)) continue;
      // The first match is taken whatever its size; of equal areas the earlier stays.
      if (!shown.button || rectangle.width * rectangle.height > shown.area.width * shown.area.height)
        shown.area = rectangle;
      shown.button = true;
    }
    texts.push_back(std::move(shown));
  }
  std::stable_sort(texts.begin(), texts.end(), [](const ShownText& a, const ShownText& b) {
    // Tops are compared exactly: a text at top 11 follows those at top 10, even if it is further
    // left. Texts at the same place keep their drawing order.
    return a.box.top != b.box.top ? a.box.top < b.box.top : a.box.left < b.box.left;
  });
  return texts;
}

std::string TextsAsJson(const std::vector<ShownText>& texts) {
  std::string out = "[";
  for (const ShownText& shown : texts) {
    if (out.size() > 1) out += ',';
    out += "{\"t\":";
    AppendJsonString(out, shown.text);
    out += ",\"x\":" + std::to_string(shown.box.left) + ",\"y\":" + std::to_string(shown.box.top) +
           ",\"w\":" + std::to_string(shown.box.width) + ",\"h\":" + std::to_string(shown.box.height) +
           ",\"s\":" + std::to_string(shown.size);
    if (shown.button) {
      out += ",\"b\":[";
      AppendBox(out, shown.area);
      out += ']';
    }
    out += '}';
  }
  return out + ']';
}

std::optional<float> BottomBarOf(const Record& frame, int height) {
  for (const draw::Command& command : frame.Commands()) {
    const auto* line = std::get_if<draw::Line>(&command);
    if (!line || line->width < 2 || line->rotation != 0 || line->x1 != 0) continue;
    const Point end = EndOf(*line);
    if (line->y1 != static_cast<float>(height) || end.y != line->y1) continue;
    // A bar that has run out is 0, not none: BarClock starts afresh on none but counts 0 as no
    // time left.
    return std::max(end.x, 0.0f);
  }
  return std::nullopt;
}

std::optional<int> BarClock::SecondsLeft(std::optional<float> length, std::int32_t nowMs) {
  // A new bar, or one grown again, is a new count.
  if (!length || !firstLength_ || *length > lastLength_ + 0.5f) {
    // Without a bar this stores none, so the next frame that has one starts the count. Growth of
    // up to half a pixel is let through as rounding.
    firstLength_ = length;
    firstMs_ = nowMs;
    lastLength_ = length.value_or(0);
    said_.reset();
    return said_;
  }
  lastLength_ = *length;
  // In the clock's own 32-bit arithmetic, which may pass 2^31.
  const auto elapsedMs =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs) - static_cast<std::uint32_t>(firstMs_));
  const float shrunk = *firstLength_ - *length;
  // Too early to judge the pace, or nothing to divide by: the last answer stands, none if there
  // was none.
  if (elapsedMs < 1000 || shrunk <= 0) return said_;
  // The time per pixel so far, times the pixels left: from 600 to 580 in 2000 ms is 100 ms a
  // pixel, so 58 000 ms or 58 s.
  const double msLeft = static_cast<double>(*length) * elapsedMs / shrunk;
  // Half a millisecond under a whole second is that second: the bar's
  // single precision must not make 29 000 ms 30 s.
  const int seconds = static_cast<int>(std::ceil((msLeft - 0.5) / 1000.0));
  said_ = said_ ? std::min(*said_, seconds) : seconds;
  return said_;
}

}  // namespace kit
