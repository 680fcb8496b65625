// The kit the way a first prototype draws: through an SDL renderer, every
// frame drawn and presented, its glyphs either cached as one texture each or
// rasterised with FreeType anew for every draw. The game runs on it
// unchanged; the figures of the real kit are measured against it.
#pragma once

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/kit_base.h"
#include "kit/sdl/glyph_font.h"

namespace bench {

class ReferenceKit final : public kit::KitBase {
 public:
  enum class Glyphs { cached, freshFromFreeType };
  // rendererFlags: 0 for SDL's default renderer, SDL_RENDERER_SOFTWARE for
  // its software one.
  ReferenceKit(Uint32 rendererFlags, Glyphs glyphs);
  ~ReferenceKit() override;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  void MoveMouse(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
  }

  void SetWindowTitle(kit::TextView title) override;
  void OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags) override;
  std::unique_ptr<kit::Timer> CreateTimer(int rate) override;
  void Cls() override;
  void Flip(int sync) override;
  void SetClsColor(int r, int g, int b) override { clsColor_ = Clamp(r, g, b); }
  void SetColor(int r, int g, int b) override { color_ = Clamp(r, g, b); }
  void SetBlend(int mode) override { blend_ = mode == 3; }
  void SetLineWidth(float width) override { lineWidth_ = width; }
  void SetDrawScale(float sx, float sy) override { scale_ = {sx, sy}; }
  kit::Scale GetDrawScale() override { return scale_; }
  void SetDrawRotation(float degrees) override { rotation_ = degrees; }
  float GetDrawRotation() override { return rotation_; }
  void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) override;
  kit::Font LoadTrueTypeFont(kit::TextView path, int pixelSize, int style) override;
  void UseFont(kit::Font font) override { useFont_ = font != kit::noFont; }
  void DrawTextAt(kit::TextView text, float x, float y) override;
  int MeasureTextWidth(kit::TextView text) override;
  int MeasureTextHeight(kit::TextView text) override;
  int PendingKeyHits(int) override { return 0; }
  int NextCharTyped() override { return 0; }
  void ClearKeyInput() override {}
  void ClearMouseInput() override {}
  int MousePosX() override { return mouseX_; }
  int MousePosY() override { return mouseY_; }
  int PendingMouseHits(int) override { return 0; }
  bool TakeCloseRequest() override { return false; }
  int32_t ClockMs() override { return static_cast<int32_t>(SDL_GetTicks()); }
  void Notify(kit::TextView, bool) override {}
  bool Confirm(kit::TextView, bool) override { return false; }

 protected:
  void Present(const kit::Record&, int) override {}
  [[noreturn]] void EndProcess(int status) override;

 private:
  using Rgb = std::array<std::uint8_t, 3>;
  static Rgb Clamp(int r, int g, int b);
  void DrawFresh(kit::TextView text, float x, float y);

  Uint32 rendererFlags_;
  Glyphs glyphs_;
  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  FT_Library freetype_ = nullptr;
  FT_Face face_ = nullptr;  // for rasterising anew
  int ascender_ = 0;
  std::unique_ptr<kit::sdl::TrueTypeFont> font_;  // metrics, and the cached glyphs
  std::vector<Uint32> scratch_;
  bool useFont_ = false;
  Rgb color_{255, 255, 255};
  Rgb clsColor_{0, 0, 0};
  bool blend_ = false;
  float lineWidth_ = 1;
  kit::Scale scale_;
  float rotation_ = 0;
  int mouseX_ = 0;
  int mouseY_ = 0;
};

}  // namespace bench
