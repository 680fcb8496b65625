/*
 * Collects a frame's drawing calls as a list of commands and, on Present, compares it by position
 * with the list behind the pixels on screen, so that just the union of the differing extents is
 * redrawn. The comparison holds while both frames start with a clear and nothing was drawn early;
 * otherwise the whole target is drawn. DrawSoFar puts part of the list into the pixels ahead of
 * time, and drawn_ remembers how far it got. After a successful present the two lists swap roles,
 * so the frame just shown becomes the one the next is measured against.
 */
#include "kit/sdl/frame_recorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/sdl/glyph_font.h"

namespace kit::sdl {
namespace {

constexpr PixelRect everywhere{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};

}  // namespace

// Leaves the characters to Frame::Same and compares just their number: textStart is an offset into
// its own frame's storage, so equal texts may have different ones.
bool FrameRecorder::Command::SameDrawing(const Command& other) const {
  return kind == other.kind && flag == other.flag && r == other.r && g == other.g && b == other.b &&
         std::equal(std::begin(ints), std::end(ints), std::begin(other.ints)) &&
         std::equal(std::begin(floats), std::end(floats), std::begin(other.floats)) && font == other.font &&
         textLength == other.textLength;
}

bool FrameRecorder::Frame::Same(std::size_t index, const Frame& other, std::size_t otherIndex) const {
  const Command& mine = commands[index];
  const Command& theirs = other.commands[otherIndex];
  if (!mine.SameDrawing(theirs)) return false;
  // One copy: it was found the same when it was recorded, and copies are
  // never changed.
  if (mine.longText && theirs.longText && longTexts[mine.textStart] == other.longTexts[theirs.textStart]) return true;
  // Commands without text have start and length 0, so both views are empty and compare equal.
  return SameUnits(TextOf(mine), other.TextOf(theirs));
}

// The reference lasts until the next Add, which may move the vector's elements.
FrameRecorder::Command& FrameRecorder::Add(Kind kind, SDL_Color color) {
  Command& command = pending_.commands.emplace_back();
  command.kind = kind;
  command.r = color.r;
  command.g = color.g;
  command.b = color.b;
  return command;
}

void FrameRecorder::Clear(SDL_Color color) {
  pending_.Reset();
  // The indices start over, so nothing of the new list counts as drawn. touched_ stays as it is:
  // pixels from an earlier DrawSoFar still force a whole present.
  drawn_ = 0;
  Add(Kind::clear, color);
}

void FrameRecorder::Line(int fromX, int fromY, int toX, int toY, bool drawLastPixel, SDL_Color color) {
  Command& command = Add(Kind::line, color);
  command.flag = drawLastPixel;
  command.ints[0] = fromX;
  command.ints[1] = fromY;
  command.ints[2] = toX;
  command.ints[3] = toY;
}

void FrameRecorder::FillRect(const PixelRect& rect, SDL_Color color) {
  Command& command = Add(Kind::fill, color);
  command.ints[0] = rect.left;
  command.ints[1] = rect.top;
  command.ints[2] = rect.right;
  command.ints[3] = rect.bottom;
}

void FrameRecorder::Quad(const SDL_Vertex (&corners)[4], bool blend) {
  Command& command = Add(Kind::quad, corners[0].color);
  command.flag = blend;
  for (int i = 0; i < 4; ++i) {
    command.floats[2 * i] = corners[i].position.x;
    command.floats[2 * i + 1] = corners[i].position.y;
  }
}

void FrameRecorder::Text(GlyphFont& font, std::u16string_view text, float x, float y, Scale scale, float degrees,
                         SDL_Color color) {
  Command& command = Add(Kind::text, color);
  command.font = &font;
  command.floats[0] = x;
  command.floats[1] = y;
  command.floats[2] = scale.x;
  command.floats[3] = scale.y;
  command.floats[4] = degrees;
  command.textLength = static_cast<std::uint32_t>(text.size());
  if (text.size() < GlyphFont::longLine) {
    // An offset and not a pointer, since texts may move as it grows.
    command.textStart = static_cast<std::uint32_t>(pending_.texts.size());
    pending_.texts.append(text);
    return;
  }
  // The frame on screen drew it in the same place in its list, or the font
  // has just measured it: that copy, if it holds the text.
  std::shared_ptr<const std::u16string> copy;
  // Add has already appended this command, so its own index is size - 1.
  const std::size_t index = pending_.commands.size() - 1;
  if (index < shown_.commands.size()) {
    const Command& before = shown_.commands[index];
    if (before.longText && SameUnits(shown_.TextOf(before), text)) copy = shown_.longTexts[before.textStart];
  }
  if (!copy) copy = font.KeptCopy(text);
  if (!copy) copy = std::make_shared<const std::u16string>(text);
  command.longText = true;
  command.textStart = static_cast<std::uint32_t>(pending_.longTexts.size());
  pending_.longTexts.push_back(std::move(copy));
}

// The extent is cached in the command and travels with it through the swap in Present, so a
// frame's extents can serve again when the next is compared with it.
const PixelRect& FrameRecorder::ExtentOf(const Frame& frame, const Command& command) {
  if (command.extentKnown) return command.extent;
  const int* i = command.ints;
  const float* f = command.floats;
  switch (command.kind) {
    case Kind::clear: command.extent = everywhere; break;
    case Kind::line:
      // Right and bottom are exclusive, hence the + 1: a line from (5, 3) to (2, 3) gives {2, 3,
      // 6, 4}.
      command.extent = {std::min(i[0], i[2]), std::min(i[1], i[3]), std::max(i[0], i[2]) + 1, std::max(i[1], i[3]) + 1};
      break;
    case Kind::fill: command.extent = {i[0], i[1], i[2], i[3]}; break;
    case Kind::quad: {
      const auto [left, right] = std::minmax({f[0], f[2], f[4], f[6]});
      const auto [top, bottom] = std::minmax({f[1], f[3], f[5], f[7]});
      // A pixel whose centre lies in the quad; one more for SDL's rounding.
      command.extent = {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                        static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
      break;
    }
    case Kind::text:
      // Only the target's pixels can change; the window's size is fixed, and
      // a change of it repaints whole.
      command.extent =
          command.font->Extent(frame.TextOf(command), f[0], f[1], {f[2], f[3]}, f[4],
                               canvas_.Bounds().Empty() ? everywhere : canvas_.Bounds());
      break;
  }
  command.extentKnown = true;
  return command.extent;
}

// A pixel outside every drawing that differs between the two frames is set
// by the same drawings in the same order in both, on the same clear.
PixelRect FrameRecorder::Changes() {
  const std::size_t now = pending_.commands.size();
  const std::size_t before = shown_.commands.size();
  PixelRect changed;
  for (std::size_t i = 0; i < std::max(now, before); ++i) {
    if (i < now && i < before && pending_.Same(i, shown_, i)) continue;
    // Both the new and the old place count, one to draw and one to uncover: a fill moved from {0,
    // 0, 10, 10} to {5, 0, 15, 10} changes {0, 0, 15, 10}. A drawing inserted early shifts the
    // later ones, which then compare as different.
    if (i < now) changed = changed.Union(ExtentOf(pending_, pending_.commands[i]));
    if (i < before) changed = changed.Union(ExtentOf(shown_, shown_.commands[i]));
  }
  return changed;
}

void FrameRecorder::DrawCommands(std::size_t from) {
  for (std::size_t index = from; index < pending_.commands.size(); ++index) {
    const Command& command = pending_.commands[index];
    const SDL_Color color{command.r, command.g, command.b, 255};
    const int* i = command.ints;
    const float* f = command.floats;
    switch (command.kind) {
      case Kind::clear: canvas_.Clear(color); break;
      case Kind::line: canvas_.Line(i[0], i[1], i[2], i[3], command.flag, color); break;
      case Kind::fill: canvas_.FillRect({i[0], i[1], i[2], i[3]}, color); break;
      case Kind::quad: {
        const SDL_Vertex corners[4] = {
            {{f[0], f[1]}, color, {0, 0}},
            {{f[2], f[3]}, color, {0, 0}},
            {{f[4], f[5]}, color, {0, 0}},
            {{f[6], f[7]}, color, {0, 0}},
        };
        canvas_.Quad(corners, command.flag);
        break;
      }
      case Kind::text:
        command.font->Draw(canvas_, pending_.TextOf(command), f[0], f[1], {f[2], f[3]}, f[4], color);
        break;
    }
  }
}

// If Begin fails, drawn_ stays put and Present draws these commands later.
void FrameRecorder::DrawSoFar() {
  if (drawn_ == pending_.commands.size() || !canvas_.Begin(everywhere)) return;
  DrawCommands(drawn_);
  drawn_ = pending_.commands.size();
  canvas_.Finish();
  touched_ = true;
}

FrameRecorder::Outcome FrameRecorder::Present() {
  Outcome outcome = Outcome::whole;
  if (!repaint_ && shownKnown_ && !touched_ && pending_.StartsWithClear()) {
    // The pixels hold the frame on screen: only the changes are drawn.
    if (!canvas_.Begin(Changes()) || canvas_.Clip().Empty()) {
      EndFrame();
      return Outcome::unchanged;
    }
    // From the first command, clear included: inside the clip the pixels are built up anew, and
    // untouched pixels mean drawn_ is 0 here.
    DrawCommands(0);
    canvas_.Present(canvas_.Clip());
    outcome = Outcome::partial;
  } else {
    if (!canvas_.Begin(everywhere)) {
      // Nothing to draw on for now: the frame after it shows whole.
      EndFrame();
      // After EndFrame, which resets repaint_.
      repaint_ = true;
      return Outcome::unchanged;
    }
    // Goes on where DrawSoFar stopped, so that blended drawings are not applied twice.
    DrawCommands(drawn_);
    canvas_.Present(canvas_.Bounds());
  }
  // Swapped, not copied: both keep their room for the next frames.
  std::swap(shown_, pending_);
  // Read after the swap. Without a leading clear the result depends on older pixels, so the next
  // frame is drawn whole.
  shownKnown_ = shown_.StartsWithClear();
  EndFrame();
  return outcome;
}

// Leaves shown_ alone: on the unchanged path it still describes the screen.
void FrameRecorder::EndFrame() {
  pending_.Reset();
  drawn_ = 0;
  touched_ = false;
  repaint_ = false;
}

}  // namespace kit::sdl
