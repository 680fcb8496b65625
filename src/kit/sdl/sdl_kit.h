// The kit players run: SDL2 for the window, events, timing and message
// boxes, FreeType for the glyphs, fontconfig to find the font.
//
// main.cpp sees this header but not SDL's or FreeType's: their types appear
// here only declared.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit_base.h"

struct SDL_Window;
union SDL_Event;

namespace kit::sdl {

class BoxWindow;
class FontShelf;
class InputState;
class Presenter;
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

  Font LoadTrueTypeFont(TextView path, int pixelSize, int style) override;
  int MeasureTextWidth(TextView text) override;
  // An unchanged long text is measured once: it is known by its identity.
  int MeasureTextWidth(const SharedText& text) override;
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
  // Device pixels per game pixel, each way; 1 before the window opens.
  int DeviceScale() const { return scale_; }
  // Draws from the next frame on at this scale (1 to 3), the window that
  // many times the game's size: for a window moved to a screen of another
  // density.
  void SetDeviceScale(int factor);
  // The pixels presented last, 0xRRGGBB, row by row, in device pixels;
  // empty before the window opens.
  std::vector<std::uint32_t> ReadFrame();
  // Where the tests look at an open box and push its events.
  void SetBoxHook(BoxHook hook) { boxHook_ = std::move(hook); }

  // Handles every event SDL has queued; the timer and each input query call it.
  void HandleEvents();
  // The window system has nothing new just now (the frame timer saw so).
  void MarkEventsHandled();
  void HandleEvent(const SDL_Event& event);
  // What the end saves, saved now; the timer asks where the system wants it.
  void SaveNow() { RunEndHandlersAndKeep(); }

 protected:
  // The software renderer never waits for the vertical retrace.
  void Present(const Record& frame, int sync) override;
  [[noreturn]] void EndProcess(int status) override;
  void ShowFatalError(const std::string& message) override;

 private:
  // Says what failed and SDL's reason, or ownReason where SDL gave none.
  [[noreturn]] void GiveUp(const char* what, const char* ownReason = "SDL gave no reason");
  // The window system is gone: the end handlers run, and nothing touches it again.
  [[noreturn]] void LoseDisplay();
  // As the player asked (SEVENDOWN_SCALE), else the desktop's, as far as
  // the window fits its screen.
  int WindowScale() const;
  // The window at the game's size times the scale in device pixels; false
  // where it has that size already.
  bool SizeWindow();
  bool ShowMessage(TextView text, bool warn, bool withCancel);
  // Until answered; cancel when no box can be opened (told on standard
  // error where tell says so).
  BoxAnswer RunMessageBox(TextView text, Icon icon, bool withCancel, bool tell);
  // What reaches the game's window while a box is open.
  void HandleEventDuringBox(const SDL_Event& event);
  void Shutdown();

  std::string title_;
  SDL_Window* window_ = nullptr;
  int scale_ = 1;
  int gameWidth_ = 0;  // the window's size in the game's pixels
  int gameHeight_ = 0;
  std::unique_ptr<Presenter> presenter_;
  BoxHook boxHook_;
  std::unique_ptr<FontShelf> fonts_;
  std::unique_ptr<InputState> input_;
  bool closeRequested_ = false;
  bool displayLost_ = false;
  int clockSlowdown_ = 1;  // game_clock.h
};

}  // namespace kit::sdl
