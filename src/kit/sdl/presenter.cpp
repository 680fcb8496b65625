#include "kit/sdl/presenter.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "kit/line_shape.h"

namespace kit::sdl {
namespace {

constexpr PixelRect everywhere{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};

SDL_Color ColorOf(Rgb rgb) { return {rgb.r, rgb.g, rgb.b, 255}; }

// Lines recorded apart that fill the same pixels alike: the game moves the
// time bar's end by fractions of a pixel.
bool SameShape(const draw::Command& a, const draw::Command& b, int factor) {
  const auto* one = std::get_if<draw::Line>(&a);
  const auto* other = std::get_if<draw::Line>(&b);
  return one && other && one->ink == other->ink && ShapeOf(*one, factor) == ShapeOf(*other, factor);
}

PixelRect AreaOf(const draw::Picture& picture, int factor) {
  return {picture.x * factor, picture.y * factor, (picture.x + picture.width) * factor,
          (picture.y + picture.height) * factor};
}

}  // namespace

void Presenter::SetScale(int factor) {
  if (factor == canvas_.Scale()) return;
  canvas_.SetScale(factor);
  repaint_ = true;
}

void Presenter::Redraw() {
  if (shown_.empty()) return;
  const Record frame = shown_;
  PixelsLost();
  Present(frame);
}

PixelScale Presenter::AtScale(Font font) {
  const int factor = canvas_.Scale();
  return {factor, factor > 1 && imagesOf_ ? imagesOf_(font, factor) : nullptr};
}

const PixelRect& Presenter::ExtentOf(const Record& record, std::size_t index, Extents& known) {
  std::optional<PixelRect>& extent = known[index];
  if (extent) return *extent;
  const draw::Command& command = record[index];
  if (std::holds_alternative<draw::Clear>(command)) {
    extent = everywhere;
  } else if (const auto* line = std::get_if<draw::Line>(&command)) {
    extent = kit::ExtentOf(ShapeOf(*line, canvas_.Scale()));
  } else if (const auto* picture = std::get_if<draw::Picture>(&command)) {
    extent = AreaOf(*picture, canvas_.Scale());
  } else {
    const auto& text = std::get<draw::TextLine>(command);
    // Only the target's pixels can change; the window's size is fixed, and a
    // change of it repaints whole.
    extent = fontOf_(text.font).Extent(record.TextOf(text), text.x, text.y, text.scale, text.rotation,
                                       canvas_.Bounds().Empty() ? everywhere : canvas_.Bounds(), AtScale(text.font));
  }
  return *extent;
}

PixelRect Presenter::Changes(const Record& frame) {
  // Two frames that start with a clear and make the same drawings in the same
  // order set every pixel alike. So a pixel can only differ where a drawing
  // that is not the same in both (at its place in either list) may set it.
  const std::size_t now = frame.size();
  const std::size_t before = shown_.size();
  const bool sameTexts = frame.SameShortTexts(shown_);
  PixelRect changed;
  for (std::size_t i = 0; i < std::max(now, before); ++i) {
    if (i < now && i < before &&
        (frame.Same(i, shown_, i, sameTexts) || SameShape(frame[i], shown_[i], canvas_.Scale())))
      continue;
    if (i < now) changed = changed.Union(ExtentOf(frame, i, newExtents_));
    if (i < before) changed = changed.Union(ExtentOf(shown_, i, shownExtents_));
  }
  return changed;
}

void Presenter::Draw(const Record& frame) {
  for (const draw::Command& command : frame.Commands()) {
    if (const auto* clear = std::get_if<draw::Clear>(&command)) {
      canvas_.Clear(ColorOf(clear->paper));
    } else if (const auto* line = std::get_if<draw::Line>(&command)) {
      const SDL_Color ink = ColorOf(line->ink);
      const LineShape shape = ShapeOf(*line, canvas_.Scale());
      if (const auto* thin = std::get_if<shape::PixelLine>(&shape)) canvas_.Line(*thin, ink);
      if (const auto* box = std::get_if<shape::Box>(&shape)) canvas_.FillRect(box->rect, ink);
      if (const auto* quad = std::get_if<shape::Quad>(&shape)) canvas_.Quad(*quad, ink);
    } else if (const auto* picture = std::get_if<draw::Picture>(&command)) {
      if (pictureOf_) canvas_.Picture(pictureOf_(picture->id, canvas_.Scale()), AreaOf(*picture, canvas_.Scale()));
    } else {
      const auto& text = std::get<draw::TextLine>(command);
      fontOf_(text.font).Draw(canvas_, frame.TextOf(text), text.x, text.y, text.scale, text.rotation, ColorOf(text.ink),
                              AtScale(text.font).images);
    }
  }
}

void Presenter::ShowTexts(const Record& frame) {
  if (!canvas_.ShowsTexts()) return;
  std::vector<ShownText> texts = TextsOf(
      frame, [this](Font font, TextView text) { return fontOf_(font).MeasureWidth(text); },
      [this](Font font) { return fontOf_(font).LineHeight(); });
  if (textsShown_ && texts == shownTexts_) return;
  canvas_.ShowTexts(TextsAsJson(texts));
  shownTexts_ = std::move(texts);
  textsShown_ = true;
}

void Presenter::ShowTimeLeft(const Record& frame, int height, std::int32_t nowMs) {
  if (!canvas_.ShowsTexts()) return;
  const std::optional<int> seconds = barClock_.SecondsLeft(BottomBarOf(frame, height), nowMs);
  if (seconds == shownSecondsLeft_) return;
  shownSecondsLeft_ = seconds;
  canvas_.ShowTimeLeft(seconds.value_or(-1));
}

Presenter::Outcome Presenter::Present(const Record& frame) {
  // Nothing drawn over the screen changes nothing.
  if (frame.empty()) return Outcome::unchanged;
  newExtents_.assign(frame.size(), std::nullopt);
  Outcome outcome = Outcome::whole;
  if (!repaint_ && shownKnown_ && frame.StartsWithClear()) {
    // The pixels hold the frame on screen: only the changes are drawn. An
    // idle screen changes nothing, and then SDL is not asked either.
    const PixelRect changed = Changes(frame);
    if (changed.Empty() || !canvas_.Begin(changed) || canvas_.Clip().Empty()) return Outcome::unchanged;
    Draw(frame);
    canvas_.Present(canvas_.Clip());
    outcome = Outcome::partial;
  } else {
    if (!canvas_.Begin(everywhere)) {
      // Nothing to draw on for now: the frame after it shows whole.
      repaint_ = true;
      return Outcome::unchanged;
    }
    Draw(frame);
    canvas_.Present(canvas_.Bounds());
  }
  // Only a frame that changed pixels can have changed its texts.
  ShowTexts(frame);
  shown_ = frame;
  std::swap(shownExtents_, newExtents_);
  shownKnown_ = shown_.StartsWithClear();
  repaint_ = false;
  return outcome;
}

}  // namespace kit::sdl
