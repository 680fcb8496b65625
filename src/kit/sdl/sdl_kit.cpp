#include "kit/sdl/sdl_kit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "kit/platform.h"
#include "kit/sdl/canvas.h"
#include "kit/sdl/font_shelf.h"
#include "kit/sdl/game_clock.h"
#include "kit/sdl/input_state.h"
#include "kit/sdl/message_box.h"
#include "kit/sdl/presenter.h"
#include "kit/sdl/screen_scale.h"
#include "kit/sdl/window_icon.h"
#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"
#include "kit/text.h"

namespace kit::sdl {
namespace {

// The kit whose end handlers run when the window system is lost.
SdlKit* displayOwner = nullptr;

// Window events after which the window's pixels may be gone.
bool AsksForRepaint(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED: return true;
    default: return false;
  }
}

// Sleeps up to the next deadline, handling what comes meanwhile. Deadlines
// rather than an SDL timer: its ticks arrive late by up to a millisecond and
// pile up while a message box blocks the thread.
class FrameTimer final : public Timer, public FrameTicks {
 public:
  FrameTimer(SdlKit& kit, Uint64 periodMs)
      : kit_(kit), wait_(kit.Window()), period_(periodMs * 1000000u), nextTick_(MonotonicNs() + period_) {}

  void Wait() override {
    bool quiet = false;
    while (!Due(quiet)) {
      quiet = !wait_.Sleep(nextTick_);
      if (!quiet) kit_.HandleEvents();
    }
  }

  [[noreturn]] void Run(std::function<void()> frame) override { RunFrames(*this, std::move(frame)); }

  bool Due() override { return Due(false); }
  void Woken() override { kit_.HandleEvents(); }
  std::uint64_t NextTick() const override { return nextTick_; }
  std::uint64_t Looked() const override { return looked_; }
  [[noreturn]] void Loop(std::function<void()> frame) override { Timer::Run(std::move(frame)); }

 private:
  bool Due(bool quiet) {
    const std::uint64_t now = looked_ = MonotonicNs();
    if (now < nextTick_) {
      if (EndSignalReceived()) kit_.TerminateProgram();
      // Between frames, where the game is in the middle of nothing.
      if (TakeSaveRequest()) {
        kit_.SaveNow();
        looked_ = MonotonicNs();
      }
      return false;
    }
    // Nothing came up to the deadline: the next frame need not ask the X
    // server again right away.
    if (quiet) kit_.MarkEventsHandled();
    nextTick_ += period_;
    // A long frame (or a message box) is not made up with a burst of
    // frames: the ticks start again from now.
    if (nextTick_ <= now) nextTick_ = now + period_;
    return true;
  }

  SdlKit& kit_;
  FrameWait wait_;
  std::uint64_t period_;  // ns
  std::uint64_t nextTick_;
  std::uint64_t looked_ = 0;
};

// Why SDL found no display to show a window on, for a user who did not
// choose a video driver.
std::string NoDisplayReason() {
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  std::string reason =
      x11 && *x11 ? std::string("cannot connect to the X server at DISPLAY=") + x11 : std::string("DISPLAY is not set");
  if (wayland && *wayland) reason += std::string(", nor to WAYLAND_DISPLAY=") + wayland;
  return reason;
}

// What the game lost where its window system is gone, by SDL's driver.
const char* LostWindowSystem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && SDL_strcmp(driver, "wayland") == 0 ? "the Wayland compositor" : "the X server";
}

// The drivers that show nothing: fine where the user asked for one (the
// headless tests), a failure where SDL fell back to one.
bool FellBackToNoDisplay() {
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

}  // namespace

SdlKit::SdlKit()
    : fonts_(std::make_unique<FontShelf>()),
      input_(std::make_unique<InputState>()),
      clockSlowdown_(ClockSlowdown(SDL_getenv("SEVENDOWN_CLOCK_SLOWDOWN"))) {
  // The close button and Alt+F4 are requests the game answers; the window
  // never closes by itself.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SIGTERM ends the program, it is no close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallEndSignals();
  // The software renderer would otherwise present through an OpenGL
  // texture: the plain X11 framebuffer is a third of the cost per frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_TIMER) != 0 || !StartVideo()) GiveUp("cannot start SDL");
  if (FellBackToNoDisplay()) {
    std::cerr << "7down: cannot open a window: no display (" << NoDisplayReason() << ")" << std::endl;
    Shutdown();
    std::exit(1);
  }
  displayOwner = this;
  WatchWindowSystem([] {
    if (displayOwner) displayOwner->LoseDisplay();
  });
  fonts_->StartFreeType();
}

SdlKit::~SdlKit() {
  if (displayOwner == this) displayOwner = nullptr;
  Shutdown();
}

void SdlKit::GiveUp(const char* what, const char* ownReason) {
  // Some of SDL's failures set no error.
  const char* reason = SDL_GetError();
  std::cerr << "7down: " << what << ": " << (reason && *reason ? reason : ownReason) << std::endl;
  Shutdown();
  std::exit(1);
}

void SdlKit::Shutdown() {
  fonts_->DropFonts();
  if (window_ && GameWindowGone()) {
    // Destroyed by another client: SDL would wait for it to be unmapped
    // forever. The process is ending, and the server frees the rest.
    (void)presenter_.release();
    fonts_->EndFreeType();
    return;
  }
  RegisterGameWindow(nullptr);
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  fonts_->EndFreeType();
  SDL_Quit();
}

void SdlKit::LoseDisplay() {
  displayLost_ = true;
  std::cerr << "7down: lost the connection to " << LostWindowSystem() << "; saving and ending" << std::endl;
  TerminateProgram();
}

void SdlKit::EndProcess(int status) {
  // SDL would talk to the dead server on its way down; and the game did not
  // end by anyone's request, so its status says so.
  if (!displayLost_) Shutdown();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  if (displayLost_) std::_Exit(status == -1 ? 255 : 1);
  std::exit(status == -1 ? 255 : status);
}

// --- Window and frame -------------------------------------------------------

void SdlKit::SetWindowTitle(TextView title) {
  title_ = ToUtf8(title);
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

// Only the windowed mode (depth 0) exists here; the refresh rate is the
// timer's business.
void SdlKit::OpenGraphicsWindow(int width, int height, int /*depth*/, int /*hertz*/, int /*flags*/) {
  gameWidth_ = width;
  gameHeight_ = height;
  if (window_) {
    SizeWindow();
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  // Not resizable: the client area is exactly width x height times the
  // scale. Shown once the window manager can read that it offers no
  // maximise button, and at the size the desktop's scale makes it.
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_HIDDEN | ScaledWindowFlags());
  if (!window_) GiveUp("cannot open the window", "SDL gave no reason");
  RegisterGameWindow(window_);
  SetFrameHints(window_, FrameKind::game);
  SetWindowIcon(window_, windowIcon);
  scale_ = WindowScale();
  if (SizeWindow()) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(window_);
  // Software: on machines without a GPU the OpenGL renderer runs on a CPU
  // rasteriser at many times the cost, and its output varies by driver.
  Canvas canvas(window_);
  if (!canvas.Renderer()) GiveUp("cannot create the renderer", "the window has no pixels to draw in");
  canvas.SetScale(scale_);
  presenter_ = std::make_unique<Presenter>(
      std::move(canvas), [this](Font font) -> GlyphFont& { return fonts_->Of(font); },
      [this](Font font, int factor) { return fonts_->ImagesOf(font, factor); });
  SDL_StartTextInput();
}

int SdlKit::WindowScale() const { return ScaleOnScreen(window_, gameWidth_, gameHeight_); }

void SdlKit::SetDeviceScale(int factor) {
  factor = std::clamp(factor, 1, largestScale);
  if (factor == scale_) return;
  scale_ = factor;
  if (window_) SizeWindow();
  if (presenter_) presenter_->SetScale(scale_);
}

bool SdlKit::SizeWindow() {
  // In SDL's units, which on Wayland hold the output's scale of device
  // pixels each.
  const int unit = std::max(DevicePixelsPerUnit(window_), 1);
  const int wantedWidth = (gameWidth_ * scale_ + unit - 1) / unit;
  const int wantedHeight = (gameHeight_ * scale_ + unit - 1) / unit;
  // The window system may have given it that size already (Windows, on a
  // change of density): asked again, SDL would work out its frame anew.
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width == wantedWidth && height == wantedHeight) return false;
  SDL_SetWindowSize(window_, wantedWidth, wantedHeight);
  return true;
}

std::unique_ptr<Timer> SdlKit::CreateTimer(int rate) {
  const int period = rate > 0 ? std::max(1, 1000 / rate) : 1000;
  return std::make_unique<FrameTimer>(*this, static_cast<Uint64>(period));
}

void SdlKit::Present(const Record& frame, int /*sync*/) {
  if (!presenter_) return;
  presenter_->Present(frame);
  presenter_->ShowTimeLeft(frame, gameHeight_, ClockMs());
}

// --- Text -----------------------------------------------------------------------

Font SdlKit::LoadTrueTypeFont(TextView path, int pixelSize, int style) {
  return fonts_->Load(ToUtf8(path), pixelSize, (style & kit::fontStyle::smooth) != 0);
}

int SdlKit::MeasureTextWidth(TextView text) { return fonts_->Of(State().font).MeasureWidth(text); }

int SdlKit::MeasureTextWidth(const SharedText& text) { return fonts_->Of(State().font).MeasureWidth(text); }

int SdlKit::MeasureTextHeight(TextView /*text*/) { return fonts_->Of(State().font).LineHeight(); }

std::vector<std::uint32_t> SdlKit::ReadFrame() { return RgbPixelsOf(presenter_ ? presenter_->Shown() : nullptr); }

// --- Input --------------------------------------------------------------------

void SdlKit::HandleEvents() {
  if (displayLost_) return;
  // Where the game polls, a signal ends the program as "Ende" does.
  if (EndSignalReceived()) TerminateProgram();
  // Asking the X server costs system calls, and a play frame asks a dozen
  // times within microseconds: once a millisecond is as fresh as a frame can
  // tell. What SDL already holds is handled on every query.
  const std::uint64_t now = MonotonicNs() / 1000000u;
  if (input_->PumpDue(now)) {
    SDL_PumpEvents();
    input_->Pumped(now);
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(event);
}

void SdlKit::MarkEventsHandled() { input_->Pumped(MonotonicNs() / 1000000u); }

void SdlKit::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      // On a screen of another density the game is drawn at its scale.
      if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED && window_ &&
          event.window.windowID == SDL_GetWindowID(window_))
        SetDeviceScale(WindowScale());
      // Keys held or typed for another program are not the game's.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input_->ForgetKeys();
        input_->ForgetButtons();
      }
      // The window system may have lost what the window showed; at another
      // size SDL makes the window's pixels anew.
      if (presenter_ && window_ && event.window.windowID == SDL_GetWindowID(window_) &&
          AsksForRepaint(event.window.event)) {
        const bool resized =
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED;
        if (resized) {
          presenter_->PixelsLost();
        } else {
          presenter_->Repaint();
        }
      }
      break;
    case SDL_QUIT: closeRequested_ = true; break;
    default: input_->Take(event, scale_, window_ ? DevicePixelsPerUnit(window_) : 1); break;
  }
}

int SdlKit::PendingKeyHits(int virtualKey) {
  HandleEvents();
  return input_->TakeKeyHits(virtualKey);
}

int SdlKit::NextCharTyped() {
  HandleEvents();
  return input_->TakeTyped();
}

// Events still queued in SDL are pending input too.
void SdlKit::ClearKeyInput() {
  HandleEvents();
  input_->ForgetKeys();
}

void SdlKit::ClearMouseInput() {
  HandleEvents();
  input_->ForgetButtons();
}

int SdlKit::MousePosX() {
  HandleEvents();
  return input_->MouseX();
}

int SdlKit::MousePosY() {
  HandleEvents();
  return input_->MouseY();
}

int SdlKit::PendingMouseHits(int button) {
  HandleEvents();
  return input_->TakeMouseHits(button);
}

bool SdlKit::TakeCloseRequest() {
  HandleEvents();
  // However often the button was used since the last call: one request.
  return std::exchange(closeRequested_, false);
}

// The system's millisecond tick since boot, 32 bits wide and wrapping, as
// the game's clock arithmetic expects; SDL_GetTicks would start near 0 in
// every run, and the random seed taken from it with it.
int32_t SdlKit::ClockMs() { return GameClockMs(MonotonicNs(), clockSlowdown_); }

// --- Dialogs ------------------------------------------------------------------

bool SdlKit::ShowMessage(TextView text, bool warn, bool withCancel) {
  if (displayLost_) {
    std::cerr << title_ << ": " << ToUtf8(text) << std::endl;
    return false;
  }
  // What came before the box still counts.
  HandleEvents();
  const BoxAnswer answer = RunMessageBox(text, warn ? Icon::warning : Icon::information, withCancel, true);
  // The box goes first, then the program ends as "Ende" ends it.
  if (answer == BoxAnswer::interrupted) TerminateProgram();
  return answer == BoxAnswer::ok;
}

// Its line is on standard error already; a signal meanwhile only closes the
// box, and the program ends with the error's status all the same.
void SdlKit::ShowFatalError(const std::string& message) {
  if (displayLost_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  RunMessageBox(FromUtf8(message), Icon::error, false, false);
}

BoxAnswer SdlKit::RunMessageBox(TextView text, Icon icon, bool withCancel, bool tell) {
  // Behind a box that comes before the game's first frame (a damaged score
  // file at start), the window shows the game's clear colour, not the
  // system's black.
  if (presenter_ && !presenter_->ShowsAFrame()) {
    Record cleared;
    cleared.Clear(State().paper);
    presenter_->Present(cleared);
  }
  const auto fontsAt = [this](int scale) { return fonts_->BoxFonts(State().font, scale); };
  BoxScale boxScale([this] { return scale_; },
                    [this] {
                      if (presenter_) presenter_->Redraw();
                    },
                    fontsAt);
  auto [font, images] = fontsAt(scale_);
  auto box = BoxWindow::Open(window_, title_, text, icon, withCancel, std::move(font), scale_, std::move(images));
  if (!box) {
    if (tell) std::cerr << title_ << ": " << ToUtf8(text) << " (" << SDL_GetError() << ")" << std::endl;
    return BoxAnswer::cancel;
  }
  const BoxLoop loop{window_ ? SDL_GetWindowID(window_) : 0,
                     [this](const SDL_Event& event) { HandleEventDuringBox(event); }, EndSignalReceived, boxHook_,
                     [&boxScale](BoxWindow& open, bool ownDensity) { boxScale.Follow(open, ownDensity); }};
  const BoxAnswer answer = RunBox(*box, loop);
  const Uint32 boxId = box->Id();
  box.reset();
  DrainAfterBox(boxId, loop);
  return answer;
}

void SdlKit::HandleEventDuringBox(const SDL_Event& event) {
  HandleEvent(event);
  // The game draws no frame until the box is answered: what the window
  // showed last is shown again now, from the pixels kept for it, or drawn
  // again where the window's surface is new at another size.
  if (presenter_ && event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_) &&
      AsksForRepaint(event.window.event)) {
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      presenter_->Redraw();
    } else {
      presenter_->ShowAgain();
    }
  }
}

void SdlKit::Notify(TextView text, bool warn) { ShowMessage(text, warn, false); }

bool SdlKit::Confirm(TextView text, bool warn) { return ShowMessage(text, warn, true); }

}  // namespace kit::sdl
