/*
 * Draws centred texts, rectangle outlines and clickable buttons through the kit, and tests the
 * mouse against rectangles. Nothing is remembered here between calls: the mouse sample and window
 * centre come from Game, while ink, scale and rotation sit in the kit and apply to whatever is
 * drawn next. A button is put together from the other routines: hit test first, then outlines,
 * then the centred label.
 */
#include "game/draw.h"

#include <cmath>
#include <numbers>

namespace game {

void SetGreyInk(Game& game, int grey, float scale) {
  game.kit.SetColor(grey, grey, grey);
  game.kit.SetDrawScale(scale, scale);
}

namespace {

// A TextView or a SharedText: the kit's overloads for it are called.
template <class AnyText>
void Centred(Game& game, const AnyText& text, float x, float y) {
  const kit::Scale scale = game.kit.GetDrawScale();
  // Single precision on purpose: it decides which pixel a half falls on.
  const float top = std::trunc(y - static_cast<float>(game.kit.MeasureTextHeight(text)) * scale.y / 2.0f);
  // Measured sizes leave out the draw scale, hence the multiplication. A text 45 pixels wide at
  // scale 1 around x = 360 gives 337.5 and starts at 337.
  const float left = std::trunc(x - static_cast<float>(game.kit.MeasureTextWidth(text)) * scale.x / 2.0f);
  game.kit.DrawTextAt(text, left, top);
}

}  // namespace

void DrawTextCentred(Game& game, kit::TextView text, float x, float y) { Centred(game, text, x, y); }

void DrawTextCentred(Game& game, const kit::SharedText& text, float x, float y) { Centred(game, text, x, y); }

void DrawLevelTexts(Game& game, kit::TextView bigText, kit::TextView smallText) {
  // The scale has to be set before each text, because centring reads it back from the kit.
  SetGreyInk(game, 128, 2.0f);
  DrawTextCentred(game, bigText, static_cast<float>(game.centreX), static_cast<float>(game.centreY));
  SetGreyInk(game, 128, 1.0f);
  DrawTextCentred(game, smallText, static_cast<float>(game.centreX), static_cast<float>(game.screenHeight) * 0.8f);
  SetGreyInk(game, 0, 1.0f);
}

bool MouseInRect(const Game& game, int x, int y, int w, int h) {
  return game.mouseX > x && game.mouseY > y && game.mouseX < x + w && game.mouseY < y + h;
}

void DrawRectOutline(Game& game, float cx, float cy, float w, float h) {
  const float hw = w / 2.0f;
  const float hh = h / 2.0f;
  const float rotation = game.kit.GetDrawRotation();
  const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
  // (ux, uy) and (vx, vy) lead from the centre to the middles of two neighbouring sides. With y
  // pointing down, positive angles turn anticlockwise: at 90 degrees a 100 x 40 outline has u =
  // (0, -50) and v = (20, 0), so it stands 40 wide and 100 high.
  const float ux = hw * std::cos(radians);
  const float uy = -hw * std::sin(radians);
  const float vx = hh * std::sin(radians);
  const float vy = hh * std::cos(radians);
  const float x0 = cx - ux - vx, y0 = cy - uy - vy;
  const float x1 = cx + ux - vx, y1 = cy + uy - vy;
  const float x2 = cx + ux + vx, y2 = cy + uy + vy;
  const float x3 = cx - ux + vx, y3 = cy - uy + vy;
  // The corners are already turned; the kit must not turn the lines again.
  game.kit.SetDrawRotation(0.0f);
  game.kit.DrawLine(x0, y0, x1, y1, true);
  game.kit.DrawLine(x1, y1, x2, y2, true);
  game.kit.DrawLine(x2, y2, x3, y3, true);
  game.kit.DrawLine(x3, y3, x0, y0, true);
  game.kit.SetDrawRotation(rotation);
}

bool Button(Game& game, kit::TextView label, int x, int y, int w, int h) {
  // The hit area stays upright even when a rotation turns the outlines.
  const bool hovered = MouseInRect(game, x - w / 2, y - h / 2, w, h);
  bool clicked = false;
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  if (hovered) {
    DrawRectOutline(game, fx, fy, static_cast<float>(w - 2), static_cast<float>(h - 2));
    DrawRectOutline(game, fx, fy, static_cast<float>(w - 8), static_cast<float>(h - 8));
    // Two presses between two samples are a double click, not a click.
    clicked = game.mouseClicks == 1;
  }
  DrawRectOutline(game, fx, fy, static_cast<float>(w), static_cast<float>(h));
  DrawTextCentred(game, label, fx, fy);
  return clicked;
}

}  // namespace game
