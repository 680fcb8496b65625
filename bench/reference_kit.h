// The kit the way a first prototype draws: through an SDL renderer, every
// frame drawn whole and presented, its glyphs either cached as one texture
// each or rasterised with FreeType anew for every draw. The game runs on it
// unchanged; the figures of the real kit are measured against it. The
// drawing state and the frame's record are KitBase's.
#pragma once

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/kit_base.h"
#include "kit/sdl/true_type_font.h"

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
  kit::Font LoadTrueTypeFont(kit::TextView path, int pixelSize, int style) override;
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
  // Draws the whole record through the renderer, then presents.
  void Present(const kit::Record& frame, int sync) override;
  [[noreturn]] void EndProcess(int status) override;

 private:
  void Draw(const kit::draw::Line& line);
  void DrawFresh(const kit::draw::TextLine& placement, kit::TextView text);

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
  int mouseX_ = 0;
  int mouseY_ = 0;
};

}  // namespace bench
