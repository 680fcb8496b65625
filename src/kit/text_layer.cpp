#include "kit/text_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

#include "kit/text.h"

namespace kit {
namespace {

struct Point {
  float x = 0, y = 0;
};

Point EndOf(const draw::Line& line) {
  return {line.x1 + (line.x2 - line.x1) * line.scale.x, line.y1 + (line.y2 - line.y1) * line.scale.y};
}

bool Near(Point a, Point b) { return std::abs(a.x - b.x) <= 1.0f && std::abs(a.y - b.y) <= 1.0f; }

bool Straight(const draw::Line& line) {
  if (line.rotation != 0) return false;
  const Point end = EndOf(line);
  return end.x == line.x1 || end.y == line.y1;
}

// Four lines one after another, each starting where the one before ended
// and the last back at the first's start, all straight: an outline.
std::optional<TextBox> RectangleOf(const draw::Line* const lines[4]) {
  float left = lines[0]->x1, right = left, top = lines[0]->y1, bottom = top;
  for (int i = 0; i < 4; ++i) {
    const draw::Line& line = *lines[i];
    const draw::Line& next = *lines[(i + 1) % 4];
    if (!Straight(line) || !Near(EndOf(line), {next.x1, next.y1})) return std::nullopt;
    const Point end = EndOf(line);
    left = std::min(left, end.x);
    right = std::max(right, end.x);
    top = std::min(top, end.y);
    bottom = std::max(bottom, end.y);
  }
  if (right - left < 2 || bottom - top < 2) return std::nullopt;
  return TextBox{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                 static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(bottom - top))};
}

std::vector<TextBox> RectanglesOf(const Record& frame) {
  std::vector<TextBox> found;
  const auto& commands = frame.Commands();
  for (std::size_t i = 0; i + 4 <= commands.size(); ++i) {
    const draw::Line* lines[4] = {};
    for (std::size_t k = 0; k < 4; ++k) lines[k] = std::get_if<draw::Line>(&commands[i + k]);
    if (!lines[0] || !lines[1] || !lines[2] || !lines[3]) continue;
    if (auto rectangle = RectangleOf(lines)) {
      found.push_back(*rectangle);
      i += 3;
    }
  }
  return found;
}

bool Inside(const TextBox& inner, const TextBox& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

bool Blank(TextView text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

void AppendJsonString(std::string& out, TextView text) {
  out += '"';
  for (const char c : ToUtf8(text)) {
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
      if (!shown.button || rectangle.width * rectangle.height > shown.area.width * shown.area.height)
        shown.area = rectangle;
      shown.button = true;
    }
    texts.push_back(std::move(shown));
  }
  std::stable_sort(texts.begin(), texts.end(), [](const ShownText& a, const ShownText& b) {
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

}  // namespace kit
