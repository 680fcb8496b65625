// The kit players run: SDL2 for the window, events, timing and message
// boxes, FreeType for the glyphs, fontconfig to find the font.
//
// main.cpp sees this header but not SDL's or FreeType's: their types appear
// here only declared.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit_base.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
struct FT_LibraryRec_;

namespace kit::sdl {

class GlyphFont;
class BuiltinFont;
class TrueTypeFont;
class BoxWindow;
class FrameRecorder;
enum class Icon;
enum class BoxAnswer;

// Runs once per turn of a message box's loop, the box drawn.
using BoxHook = std::function<void(BoxWindow& box)>;

class SdlKit final : public KitBase {
 public:
  // Where SDL cannot start, says why on standard error and exits with 1.
  SdlKit();
  ~SdlKit() override;
  SdlKit(const SdlKit&) = delete;
  SdlKit& operator=(const SdlKit&) = delete;

  void SetWindowTitle(TextView title) override;
  void OpenGraphicsWindow(int width, int height, int depth, int hertz, int flags) override;
  std::unique_ptr<Timer> CreateTimer(int rate) override;
  void Cls() override;
  void Flip(int sync) override;

  void SetClsColor(int r, int g, int b) override;
  void SetColor(int r, int g, int b) override;
  void SetBlend(int mode) override;
  void SetLineWidth(float width) override { lineWidth_ = width; }
  void SetDrawScale(float sx, float sy) override { scale_ = {sx, sy}; }
  Scale GetDrawScale() override { return scale_; }
  void SetDrawRotation(float degrees) override { rotation_ = degrees; }
  float GetDrawRotation() override { return rotation_; }

  void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) override;
  Font LoadTrueTypeFont(TextView path, int pixelSize, int style) override;
  void UseFont(Font font) override;
  void DrawTextAt(TextView text, float x, float y) override;
  // Until this kit presents KitBase's record, shared texts draw as the rest.
  void DrawTextAt(const SharedText& text, float x, float y) override { DrawTextAt(text.View(), x, y); }
  int MeasureTextWidth(TextView text) override;
  int MeasureTextHeight(TextView text) override;

  int PendingKeyHits(int virtualKey) override;
  int NextCharTyped() override;
  void ClearKeyInput() override;
  void ClearMouseInput() override;
  int MousePosX() override;
  int MousePosY() override;
  int PendingMouseHits(int button) override;
  bool TakeCloseRequest() override;

  int32_t ClockMs() override;

  void Notify(TextView text, bool warn) override;
  bool Confirm(TextView text, bool warn) override;

  // --- For the headless tests -------------------------------------------------
  SDL_Window* Window() const { return window_; }
  // The frame drawn so far (after Flip, the one presented), 0xRRGGBB per
  // pixel, row by row; empty before the window opens.
  std::vector<std::uint32_t> ReadFrame();
  // Where the tests look at an open box and push its events.
  void SetBoxHook(BoxHook hook) { boxHook_ = std::move(hook); }

  // Handles every event SDL has queued; the timer and each input query call it.
  void HandleEvents();
  // The window system has nothing new just now (the frame timer saw so).
  void MarkEventsHandled();
  void HandleEvent(const SDL_Event& event);

 protected:
  void Present(const kit::Record&, int) override {}
  [[noreturn]] void EndProcess(int status) override;
  void ShowFatalError(const std::string& message) override;

 private:
  [[noreturn]] void GiveUp(const char* what);
  // The X server is gone: the end handlers run, and nothing touches X again.
  [[noreturn]] void LoseDisplay();
  GlyphFont& CurrentFont();
  void ForgetKeys();
  void ForgetButtons();
  bool ShowMessage(TextView text, bool warn, bool withCancel);
  // Until answered; cancel when no box can be opened (told on standard
  // error where tell says so).
  BoxAnswer RunMessageBox(TextView text, Icon icon, bool withCancel, bool tell);
  // What reaches the game's window while a box is open.
  void HandleEventDuringBox(const SDL_Event& event);
  void Shutdown();

  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // The frame being drawn; drawn into the window when presented.
  std::unique_ptr<FrameRecorder> frame_;
  FT_LibraryRec_* freetype_ = nullptr;
  BoxHook boxHook_;

  using Rgb = std::array<std::uint8_t, 3>;
  Rgb color_{255, 255, 255};
  Rgb clsColor_{0, 0, 0};
  bool alphaBlend_ = false;
  float lineWidth_ = 1;
  Scale scale_;
  float rotation_ = 0;

  std::unique_ptr<BuiltinFont> builtinFont_;
  std::vector<std::unique_ptr<TrueTypeFont>> fonts_;  // Font n is fonts_[n - 1]
  // The file's bytes and the size each was loaded from: a box draws with its
  // own copy, from the same bytes.
  std::vector<std::pair<std::shared_ptr<const std::vector<unsigned char>>, int>> fontSources_;
  Font currentFont_ = noFont;

  std::array<int, 256> keyHits_{};
  std::deque<char16_t> typed_;
  std::array<int, 4> mouseHits_{};  // by the game's button number
  int mouseX_ = 0;
  int mouseY_ = 0;
  bool closeRequested_ = false;
  bool displayLost_ = false;
  std::uint64_t lastPump_ = 0;  // the millisecond (MonotonicNs) of the last look at the X server
};

}  // namespace kit::sdl
