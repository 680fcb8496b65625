/*
 * Lays out, draws and answers a message box. Open splits and measures the text, computes the
 * layout, obtains a host of that size and builds the presenter, and only then shows and draws the
 * box. Afterwards Handle turns events into focus, hover and press state until one of them yields
 * an answer, and Present records that state as a frame and draws it. Layout and frame stay in
 * unscaled pixels; scale_ enters with the host, the canvas, the icon and the pointer positions.
 */
#include "kit/sdl/box_window.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "kit/sdl/glyph_font.h"
#include "kit/sdl/window_scale.h"

namespace kit::sdl {
namespace {

constexpr int iconGap = 16;       // between the icon and the text
constexpr int buttonHeight = 32;  // the game's buttons are 32 high
constexpr int buttonMinWidth = 100;
constexpr int labelPadding = 28;
constexpr int buttonGap = 12;
constexpr int minWidth = 280;

}  // namespace

BoxLayout LayOutBox(const std::vector<int>& lineWidths, int lineHeight, const std::vector<int>& labelWidths) {
  BoxLayout layout;
  const int textWidth = lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
  const int textHeight = static_cast<int>(lineWidths.size()) * lineHeight;
  const int contentHeight = std::max(boxIconSize, textHeight);
  layout.icon = {boxMargin, boxMargin, boxIconSize, boxIconSize};
  // A line or two sits level with the icon; more start at its top.
  layout.text = {boxMargin + boxIconSize + iconGap, boxMargin + std::max(0, (boxIconSize - textHeight) / 2)};

  const int widestLabel = labelWidths.empty() ? 0 : *std::max_element(labelWidths.begin(), labelWidths.end());
  // Every button gets the width of the widest label: 60 pixels give max(100, 88) = 100, 90 give
  // 118.
  const int buttonWidth = std::max(buttonMinWidth, widestLabel + labelPadding);
  const int count = static_cast<int>(labelWidths.size());
  // The last pixel is the right edge of the outline, drawn at x + w. Two buttons of 100 take 200 +
  // 12 + 1 = 213.
  const int rowWidth = count * buttonWidth + std::max(0, count - 1) * buttonGap + 1;
  // With text 150 wide the candidates are 280, 68 + 150 + 20 = 238 and 213 + 40 = 253, so the
  // minimum wins.
  layout.width = std::max({minWidth, layout.text.x + textWidth + boxMargin, rowWidth + 2 * boxMargin});
  const int rowTop = boxMargin + contentHeight + boxMargin;
  layout.height = rowTop + buttonHeight + 1 + boxMargin;
  // In that box the row starts at (280 - 213) / 2 = 33 and the second button at 33 + 112 = 145.
  for (int i = 0, x = (layout.width - rowWidth) / 2; i < count; ++i, x += buttonWidth + buttonGap)
    layout.buttons.push_back({x, rowTop, buttonWidth, buttonHeight});
  return layout;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  for (;;) {
    const std::size_t end = text.find(u'\n');
    // Without a further break end is npos and substr takes the rest, so a text ending in a break
    // yields a last, empty line.
    lines.emplace_back(text.substr(0, end));
    if (end == std::u16string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

BoxWindow::BoxWindow(Icon icon, bool withCancel, std::unique_ptr<GlyphFont> font, int scale,
                     std::unique_ptr<GlyphFont> images)
    : iconKind_(icon), font_(std::move(font)), images_(std::move(images)), scale_(std::max(scale, 1)) {
  // The order matters: Handle answers ok for index 0 and cancel for any other.
  labels_ = {u"OK"};
  if (withCancel) labels_.emplace_back(u"Abbrechen");
}

std::unique_ptr<BoxWindow> BoxWindow::Open(SDL_Window* owner, const std::string& caption, std::u16string_view text,
                                           Icon icon, bool withCancel, std::unique_ptr<GlyphFont> font, int scale,
                                           std::unique_ptr<GlyphFont> images) {
  // The constructor is private, which make_unique cannot reach.
  std::unique_ptr<BoxWindow> box(new BoxWindow(icon, withCancel, std::move(font), scale, std::move(images)));
  box->lines_ = SplitLines(text);
  std::vector<int> lineWidths;
  for (const auto& line : box->lines_) lineWidths.push_back(box->font_->MeasureWidth(line));
  std::vector<int> labelWidths;
  for (const auto& label : box->labels_) labelWidths.push_back(box->font_->MeasureWidth(label));
  box->layout_ = LayOutBox(lineWidths, box->font_->LineHeight(), labelWidths);

  box->host_ = OpenBoxHost(owner, caption, box->layout_.width, box->layout_.height, box->scale_);
  if (!box->host_ || !box->MakePresenter()) return nullptr;
  box->host_->Show();
  box->Present();
  return box;
}

bool BoxWindow::MakePresenter() {
  icon_ = RasteriseIcon(iconKind_, boxIconSize * scale_);
  BoxHost* host = host_.get();
  SDL_Surface* surface = host->Surface();
  // A host with a surface of its own is drawn into that and presents it itself; otherwise the
  // canvas takes the host's window.
  Canvas canvas = surface ? Canvas(surface, [host](const PixelRect&) { host->Present(); }) : Canvas(host->Window());
  if (!canvas.Renderer()) return false;
  canvas.SetScale(scale_);
  // The callbacks read font_, images_ and icon_ through this when they are called, so the box must
  // stay at its address and those members must outlive any drawing.
  presenter_ = std::make_unique<Presenter>(
      std::move(canvas), [this](Font) -> GlyphFont& { return *font_; }, [this](Font, int) { return images_.get(); },
      [this](int, int) { return std::span<const std::uint32_t>(icon_); });
  return true;
}

void BoxWindow::Rescale(int scale, std::unique_ptr<GlyphFont> font, std::unique_ptr<GlyphFont> images) {
  // Glyph textures and what draws go before the pixels the host may
  // replace. The same face at the same size lays the box out as before.
  images_.reset();
  font_.reset();
  presenter_.reset();
  scale = std::max(scale, 1);
  const bool rescaled = host_->Rescale(scale);
  // Where the host refuses, scale_ keeps its old value, which is still the one its pixels and the
  // pointer arithmetic agree on.
  if (rescaled) scale_ = scale;
  font_ = std::move(font);
  // Images are rasterised for the new scale; at the old one they would be the wrong size, so
  // font's own glyphs are stretched instead.
  if (rescaled) images_ = std::move(images);
  MakePresenter();
  // Where the pointer is in the new pixels, its next motion tells.
  pressedButton_ = -1;
  hovered_ = -1;
}

int BoxWindow::ButtonAt(int deviceX, int deviceY) const {
  const int x = GameCoordinate(deviceX, scale_);
  const int y = GameCoordinate(deviceY, scale_);
  for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
    const SDL_Rect& button = layout_.buttons[i];
    // Strict on all sides, so the outline itself does not count: a button at x 33, 100 wide, is
    // hit from 34 to 132.
    if (x > button.x && y > button.y && x < button.x + button.w && y < button.y + button.h) return static_cast<int>(i);
  }
  return -1;
}

void BoxWindow::MoveFocus(int step) {
  const int count = static_cast<int>(layout_.buttons.size());
  // The remainder of a negative number is negative in C++, hence the second one: from 0 by -1 with
  // two buttons, -1 + 2 = 1.
  focus_ = ((focus_ + step) % count + count) % count;
}

std::optional<BoxAnswer> BoxWindow::Handle(const SDL_Event& event) {
  const SDL_Point origin = host_->Origin();
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      switch (key) {
        case SDLK_TAB: MoveFocus(event.key.keysym.mod & KMOD_SHIFT ? -1 : 1); break;
        case SDLK_RIGHT:
        case SDLK_DOWN: MoveFocus(1); break;
        case SDLK_LEFT:
        case SDLK_UP: MoveFocus(-1); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
          // A key already down when the box opened sends only repeats here, so letting go of it
          // answers nothing.
          if (event.key.repeat == 0) heldKey_ = key;
          break;
        default: break;
      }
      break;
    }
    case SDL_KEYUP:
      if (event.key.keysym.sym != heldKey_) break;
      heldKey_ = SDLK_UNKNOWN;
      if (event.key.keysym.sym == SDLK_ESCAPE) return BoxAnswer::cancel;
      // The focus is read at release: Tab pressed while Enter is held still changes the answer.
      return focus_ == 0 ? BoxAnswer::ok : BoxAnswer::cancel;
    case SDL_MOUSEMOTION:
      // Only shown: a pointer resting where the box opened, or passing over
      // a button, must not change what Enter answers.
      hovered_ = ButtonAt(event.motion.x - origin.x, event.motion.y - origin.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pressedButton_ = ButtonAt(event.button.x - origin.x, event.button.y - origin.y);
      // The focus moves on the press already and stays there even if the button is let go
      // elsewhere.
      if (pressedButton_ >= 0) focus_ = pressedButton_;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // Only a release over the button that was pressed answers; dragging off it takes the click
      // back.
      if (pressedButton_ >= 0 && ButtonAt(event.button.x - origin.x, event.button.y - origin.y) == pressedButton_)
        return pressedButton_ == 0 ? BoxAnswer::ok : BoxAnswer::cancel;
      pressedButton_ = -1;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return BoxAnswer::cancel;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) hovered_ = -1;
      if (presenter_ && (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                         event.window.event == SDL_WINDOWEVENT_RESTORED))
        presenter_->Repaint();
      break;
    default: break;
  }
  return std::nullopt;
}

void BoxWindow::Present() {
  // There is no presenter while MakePresenter has not succeeded, and then nothing is drawn or told
  // to the host.
  if (!presenter_) return;
  const Record frame = Frame();
  presenter_->Present(frame);
  // Over the game's frame, in its pixels.
  std::vector<ShownText> texts = TextsOf(
      frame, [this](Font, TextView text) { return font_->MeasureWidth(text); },
      [this](Font) { return font_->LineHeight(); });
  const SDL_Point origin = host_->Origin();
  for (ShownText& shown : texts) {
    for (TextBox* box : {&shown.box, &shown.area}) {
      // The origin is in device pixels, the recorded texts in unscaled ones.
      box->left += origin.x / scale_;
      box->top += origin.y / scale_;
    }
  }
  // Compared after the shift, so a moved origin counts as a change too. The focus is compared by
  // itself because it is passed beside the texts.
  if (textsShown_ && texts == shownTexts_ && focus_ == shownFocus_) return;
  host_->ShowTexts(TextsAsJson(texts), focus_);
  shownTexts_ = std::move(texts);
  shownFocus_ = focus_;
  textsShown_ = true;
}

Record BoxWindow::Frame() {
  Record frame;
  frame.Clear({255, 255, 255});
  frame.Add(draw::Picture{layout_.icon.x, layout_.icon.y, layout_.icon.w, layout_.icon.h});
  // Black, the recorded colours' default.
  const auto text = [&frame](std::u16string_view line, float x, float y) {
    draw::TextLine placement;
    placement.x = x;
    placement.y = y;
    frame.Add(placement, line, nullptr);
  };
  // Black, opaque, one pixel wide, from corner to corner, both included.
  const auto outline = [&frame](float left, float top, float right, float bottom) {
    const auto edge = [&frame](float x1, float y1, float x2, float y2) {
      frame.Add(draw::Line{x1, y1, x2, y2, true, {}, false, 1, {}, 0});
    };
    edge(left, top, right, top);
    edge(left, bottom, right, bottom);
    edge(left, top, left, bottom);
    edge(right, top, right, bottom);
  };
  const int lineHeight = font_->LineHeight();
  for (std::size_t i = 0; i < lines_.size(); ++i)
    text(lines_[i], static_cast<float>(layout_.text.x),
         static_cast<float>(layout_.text.y + static_cast<int>(i) * lineHeight));
  for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
    const SDL_Rect& b = layout_.buttons[i];
    const bool focused = static_cast<int>(i) == focus_;
    outline(b.x, b.y, b.x + b.w, b.y + b.h);
    // The focus as the game draws its hovered button, outlines 1 and 4
    // pixels inside; the button under the pointer only a thicker edge.
    if (focused || static_cast<int>(i) == hovered_) outline(b.x + 1, b.y + 1, b.x + b.w - 1, b.y + b.h - 1);
    if (focused) outline(b.x + 4, b.y + 4, b.x + b.w - 4, b.y + b.h - 4);
    // Centred as the game centres its labels: truncated halves.
    const float centreX = static_cast<float>(b.x) + static_cast<float>(b.w) / 2.0f;
    const float centreY = static_cast<float>(b.y) + static_cast<float>(b.h) / 2.0f;
    // A label 15 wide on the button at 33 has its centre at 83 and starts at trunc(75.5) = 75.
    text(labels_[i], std::trunc(centreX - static_cast<float>(font_->MeasureWidth(labels_[i])) / 2.0f),
         std::trunc(centreY - static_cast<float>(lineHeight) / 2.0f));
  }
  return frame;
}

// Without a presenter the result is empty, as RgbPixelsOf returns nothing for a null surface.
std::vector<std::uint32_t> BoxWindow::ReadPixels() { return RgbPixelsOf(presenter_ ? presenter_->Shown() : nullptr); }

}  // namespace kit::sdl
