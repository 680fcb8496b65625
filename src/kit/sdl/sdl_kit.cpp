#include "kit/sdl/sdl_kit.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "kit/platform.h"
#include "kit/sdl/builtin_font.h"
#include "kit/sdl/canvas.h"
#include "kit/sdl/font_lookup.h"
#include "kit/sdl/key_map.h"
#include "kit/sdl/message_box.h"
#include "kit/sdl/presenter.h"
#include "kit/sdl/true_type_font.h"
#include "kit/sdl/window_icon.h"
#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"
#include "kit/text.h"

namespace kit::sdl {
namespace {

constexpr std::size_t typedLimit = 256;

// The kit whose end handlers run when the window system is lost.
SdlKit* displayOwner = nullptr;

// The game's numbering: 1 left, 2 right, 3 middle.
int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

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
class FrameTimer final : public Timer {
 public:
  FrameTimer(SdlKit& kit, Uint64 periodMs)
      : kit_(kit), wait_(kit.Window()), period_(periodMs * 1000000u), nextTick_(MonotonicNs() + period_) {}

  void Wait() override {
    std::uint64_t now = MonotonicNs();
    bool quiet = false;
    while (now < nextTick_) {
      if (EndSignalReceived()) kit_.TerminateProgram();
      // Between frames, where the game is in the middle of nothing.
      if (TakeSaveRequest()) kit_.SaveNow();
      quiet = !wait_.Sleep(nextTick_);
      if (!quiet) kit_.HandleEvents();
      now = MonotonicNs();
    }
    // Nothing came up to the deadline: the next frame need not ask the X
    // server again right away.
    if (quiet) kit_.MarkEventsHandled();
    nextTick_ += period_;
    // A long frame (or a message box) is not made up with a burst of
    // frames: the ticks start again from now.
    if (nextTick_ <= now) nextTick_ = now + period_;
  }

 private:
  SdlKit& kit_;
  FrameWait wait_;
  std::uint64_t period_;  // ns
  std::uint64_t nextTick_;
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

// The drivers that show nothing: fine where the user asked for one (the
// headless tests), a failure where SDL fell back to one.
bool FellBackToNoDisplay() {
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

}  // namespace

SdlKit::SdlKit() : builtinFont_(std::make_unique<BuiltinFont>()) {
  // The close button and Alt+F4 are requests the game answers; the window
  // never closes by itself.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SIGTERM ends the program, it is no close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallEndSignals();
  // The software renderer would otherwise present through an OpenGL
  // texture: the plain X11 framebuffer is a third of the cost per frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) GiveUp("cannot start SDL");
  if (FellBackToNoDisplay()) {
    std::cerr << "7down: cannot open a window: no display (" << NoDisplayReason() << ")" << std::endl;
    Shutdown();
    std::exit(1);
  }
  displayOwner = this;
  WatchWindowSystem([] {
    if (displayOwner) displayOwner->LoseDisplay();
  });
  // Without FreeType every font request gives the built-in font.
  if (FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
}

SdlKit::~SdlKit() {
  if (displayOwner == this) displayOwner = nullptr;
  Shutdown();
}

void SdlKit::GiveUp(const char* what) {
  std::cerr << "7down: " << what << ": " << SDL_GetError() << std::endl;
  Shutdown();
  std::exit(1);
}

void SdlKit::Shutdown() {
  // Glyph textures go before their renderer, faces before their library.
  images_.clear();
  fonts_.clear();
  builtinFont_.reset();
  if (window_ && GameWindowGone()) {
    // Destroyed by another client: SDL would wait for it to be unmapped
    // forever. The process is ending, and the server frees the rest.
    (void)presenter_.release();
    if (freetype_) FT_Done_FreeType(freetype_);
    freetype_ = nullptr;
    return;
  }
  RegisterGameWindow(nullptr);
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (freetype_) FT_Done_FreeType(freetype_);
  freetype_ = nullptr;
  SDL_Quit();
}

void SdlKit::LoseDisplay() {
  displayLost_ = true;
  std::cerr << "7down: lost the connection to the X server; saving and ending" << std::endl;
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

namespace {

// What a window manager's frame adds around a window, at most, as far as
// can be told before there is one: a title bar and thin borders.
constexpr int frameAllowanceX = 16;
constexpr int frameAllowanceY = 48;

// Whether a window of width x height at this scale, with its frame, fits
// the usable area of the screen (one that cannot be asked: fits).
bool FitsScreen(int display, int width, int height, int scale) {
  SDL_Rect usable{};
  if (!UsableScreenArea(display, usable) || usable.w <= 0 || usable.h <= 0) return true;
  return width * scale + frameAllowanceX <= usable.w && height * scale + frameAllowanceY <= usable.h;
}

}  // namespace

// Only the windowed mode (depth 0) exists here; the refresh rate is the
// timer's business.
void SdlKit::OpenGraphicsWindow(int width, int height, int /*depth*/, int /*hertz*/, int /*flags*/) {
  gameWidth_ = width;
  gameHeight_ = height;
  if (window_) {
    SDL_SetWindowSize(window_, width * scale_, height * scale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  // Not resizable: the client area is exactly width x height times the
  // scale. Shown once the window manager can read that it offers no
  // maximise button, and at the size the desktop's scale makes it.
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_HIDDEN);
  if (!window_) GiveUp("cannot open the window");
  RegisterGameWindow(window_);
  SetFrameHints(window_, FrameKind::game);
  SetWindowIcon(window_, windowIcon);
  scale_ = WindowScale();
  if (scale_ != 1) {
    SDL_SetWindowSize(window_, width * scale_, height * scale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_ShowWindow(window_);
  // Software: on machines without a GPU the OpenGL renderer runs on a CPU
  // rasteriser at many times the cost, and its output varies by driver.
  Canvas canvas(window_);
  if (!canvas.Renderer()) GiveUp("cannot create the renderer");
  canvas.SetScale(scale_);
  presenter_ = std::make_unique<Presenter>(
      std::move(canvas), [this](Font font) -> GlyphFont& { return FontOf(font); },
      [this](Font font, int factor) { return ImagesOf(font, factor); });
  SDL_StartTextInput();
}

int SdlKit::WindowScale() const {
  const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  return ChooseScale(SDL_getenv("SEVENDOWN_SCALE"), DesktopScale(window_),
                     [&](int scale) { return FitsScreen(display, gameWidth_, gameHeight_, scale); });
}

void SdlKit::SetDeviceScale(int factor) {
  factor = std::clamp(factor, 1, largestScale);
  if (factor == scale_) return;
  scale_ = factor;
  // The window system may have given it that size already (Windows, on a
  // change of density): asked again, SDL would work out its frame anew.
  int width = 0, height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
  if (window_ && (width != gameWidth_ * scale_ || height != gameHeight_ * scale_))
    SDL_SetWindowSize(window_, gameWidth_ * scale_, gameHeight_ * scale_);
  if (presenter_) presenter_->SetScale(scale_);
}

std::unique_ptr<Timer> SdlKit::CreateTimer(int rate) {
  const int period = rate > 0 ? std::max(1, 1000 / rate) : 1000;
  return std::make_unique<FrameTimer>(*this, static_cast<Uint64>(period));
}

void SdlKit::Present(const Record& frame, int /*sync*/) {
  if (presenter_) presenter_->Present(frame);
}

// --- Text -----------------------------------------------------------------------

Font SdlKit::LoadTrueTypeFont(TextView path, int pixelSize, int style) {
  auto font = TrueTypeFont::Load(freetype_, ToUtf8(path), pixelSize, (style & kit::fontStyle::smooth) != 0);
  if (!font) return noFont;
  fontSources_.emplace_back(font->Bytes(), pixelSize);
  fonts_.push_back(std::move(font));
  return static_cast<Font>(fonts_.size());
}

bool SdlKit::Loaded(Font font) const { return font >= 1 && static_cast<std::size_t>(font) <= fonts_.size(); }

GlyphFont& SdlKit::FontOf(Font font) {
  if (!Loaded(font)) return *builtinFont_;
  return *fonts_[static_cast<std::size_t>(font) - 1];
}

GlyphFont* SdlKit::ImagesOf(Font font, int factor) {
  if (factor != imagesFactor_) {
    images_.clear();
    imagesTried_.clear();
    imagesFactor_ = factor;
  }
  const std::size_t index = Loaded(font) ? static_cast<std::size_t>(font) : 0;
  if (index >= images_.size()) {
    images_.resize(index + 1);
    imagesTried_.resize(index + 1);
  }
  if (!images_[index] && !imagesTried_[index]) {
    imagesTried_[index] = true;
    if (index == 0) {
      images_[index] = std::make_unique<BuiltinFont>(factor);
    } else {
      images_[index] = fonts_[index - 1]->AtScale(freetype_, factor);
    }
  }
  return images_[index].get();
}

int SdlKit::MeasureTextWidth(TextView text) { return FontOf(State().font).MeasureWidth(text); }

int SdlKit::MeasureTextWidth(const SharedText& text) { return FontOf(State().font).MeasureWidth(text); }

int SdlKit::MeasureTextHeight(TextView /*text*/) { return FontOf(State().font).LineHeight(); }

std::vector<std::uint32_t> SdlKit::ReadFrame() {
  SDL_Surface* surface = presenter_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (!surface) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * surface->h);
  SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                    SDL_PIXELFORMAT_RGB888, pixels.data(), surface->w * 4);
  for (auto& pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

// --- Input --------------------------------------------------------------------

void SdlKit::HandleEvents() {
  if (displayLost_) return;
  // Where the game polls, a signal ends the program as "Ende" does.
  if (EndSignalReceived()) TerminateProgram();
  // Asking the X server costs system calls, and a play frame asks a dozen
  // times within microseconds: once a millisecond is as fresh as a frame can
  // tell. What SDL already holds is handled on every query.
  const std::uint64_t now = MonotonicNs() / 1000000u;
  if (now != lastPump_) {
    SDL_PumpEvents();
    lastPump_ = now;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(event);
}

void SdlKit::MarkEventsHandled() { lastPump_ = MonotonicNs() / 1000000u; }

void SdlKit::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const int virtualKey = VirtualKeyOf(key, event.key.keysym.mod);
      if (virtualKey != 0 && event.key.repeat == 0) ++keyHits_[static_cast<std::size_t>(virtualKey)];
      // These keys send no text; their codes repeat with the key.
      const int code = ControlCodeOf(key);
      if (code != 0 && typed_.size() < typedLimit) typed_.push_back(static_cast<char16_t>(code));
      break;
    }
    case SDL_TEXTINPUT:
      for (char16_t unit : FromUtf8(event.text.text)) {
        if (typed_.size() < typedLimit) typed_.push_back(unit);
      }
      break;
    case SDL_MOUSEMOTION:
      mouseX_ = GameCoordinate(event.motion.x, scale_);
      mouseY_ = GameCoordinate(event.motion.y, scale_);
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouseX_ = GameCoordinate(event.button.x, scale_);
      mouseY_ = GameCoordinate(event.button.y, scale_);
      // Each press counts, whatever click count SDL reports with it.
      if (const int button = ButtonOf(event.button.button)) ++mouseHits_[static_cast<std::size_t>(button)];
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      // On a screen of another density the game is drawn at its scale.
      if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED && window_ &&
          event.window.windowID == SDL_GetWindowID(window_))
        SetDeviceScale(WindowScale());
      // Keys held or typed for another program are not the game's.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ForgetKeys();
        ForgetButtons();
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
    default: break;
  }
}

void SdlKit::ForgetKeys() {
  keyHits_.fill(0);
  typed_.clear();
}

void SdlKit::ForgetButtons() { mouseHits_.fill(0); }

int SdlKit::PendingKeyHits(int virtualKey) {
  HandleEvents();
  if (virtualKey < 0 || static_cast<std::size_t>(virtualKey) >= keyHits_.size()) return 0;
  return std::exchange(keyHits_[static_cast<std::size_t>(virtualKey)], 0);
}

int SdlKit::NextCharTyped() {
  HandleEvents();
  if (typed_.empty()) return 0;
  const char16_t code = typed_.front();
  typed_.pop_front();
  return code;
}

// Events still queued in SDL are pending input too.
void SdlKit::ClearKeyInput() {
  HandleEvents();
  ForgetKeys();
}

void SdlKit::ClearMouseInput() {
  HandleEvents();
  ForgetButtons();
}

int SdlKit::MousePosX() {
  HandleEvents();
  return mouseX_;
}

int SdlKit::MousePosY() {
  HandleEvents();
  return mouseY_;
}

int SdlKit::PendingMouseHits(int button) {
  HandleEvents();
  if (button < 1 || static_cast<std::size_t>(button) >= mouseHits_.size()) return 0;
  return std::exchange(mouseHits_[static_cast<std::size_t>(button)], 0);
}

bool SdlKit::TakeCloseRequest() {
  HandleEvents();
  // However often the button was used since the last call: one request.
  return std::exchange(closeRequested_, false);
}

// The system's millisecond tick since boot, 32 bits wide and wrapping, as
// the game's clock arithmetic expects; SDL_GetTicks would start near 0 in
// every run, and the random seed taken from it with it.
int32_t SdlKit::ClockMs() { return static_cast<int32_t>(static_cast<std::uint32_t>(MonotonicNs() / 1000000u)); }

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
  boxScale_ = boxOwnerScale_ = scale_;
  auto [font, images] = BoxFonts(scale_);
  auto box = BoxWindow::Open(window_, title_, text, icon, withCancel, std::move(font), scale_, std::move(images));
  if (!box) {
    if (tell) std::cerr << title_ << ": " << ToUtf8(text) << " (" << SDL_GetError() << ")" << std::endl;
    return BoxAnswer::cancel;
  }
  const BoxLoop loop{window_ ? SDL_GetWindowID(window_) : 0,
                     [this](const SDL_Event& event) { HandleEventDuringBox(event); }, EndSignalReceived, boxHook_,
                     [this](BoxWindow& open, bool ownDensity) { FollowScaleDuringBox(open, ownDensity); }};
  const BoxAnswer answer = RunBox(*box, loop);
  const Uint32 boxId = box->Id();
  box.reset();
  DrainAfterBox(boxId, loop);
  return answer;
}

std::pair<std::unique_ptr<GlyphFont>, std::unique_ptr<GlyphFont>> SdlKit::BoxFonts(int scale) {
  // The game's font in a copy of its own: glyph textures belong to one
  // renderer, and the box has its own.
  std::unique_ptr<TrueTypeFont> trueType;
  if (Loaded(State().font)) {
    const auto& [file, pixelSize] = fontSources_[static_cast<std::size_t>(State().font) - 1];
    trueType = TrueTypeFont::Open(freetype_, file, pixelSize, false);
  }
  std::unique_ptr<GlyphFont> images;
  if (scale > 1) {
    if (trueType) {
      images = trueType->AtScale(freetype_, scale);
    } else {
      images = std::make_unique<BuiltinFont>(scale);
    }
  }
  std::unique_ptr<GlyphFont> font = std::move(trueType);
  if (!font) font = std::make_unique<BuiltinFont>();
  return {std::move(font), std::move(images)};
}

void SdlKit::FollowScaleDuringBox(BoxWindow& box, bool ownDensity) {
  const bool ownerRescaled = scale_ != boxOwnerScale_;
  if (ownerRescaled) {
    boxOwnerScale_ = boxScale_ = scale_;
    // The game draws no frame until the box is answered: behind the box its
    // last one shows at the new scale.
    if (presenter_) presenter_->Redraw();
  }
  if (ownDensity) {
    SDL_Window* window = box.Window();
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    const BoxLayout& layout = box.Layout();
    boxScale_ = ChooseScale(SDL_getenv("SEVENDOWN_SCALE"), DesktopScale(window),
                            [&](int scale) { return FitsScreen(display, layout.width, layout.height, scale); });
  }
  // Drawn on the game's window, the box is laid over its new frame.
  if (!ownerRescaled && boxScale_ == box.Scale()) return;
  auto [font, images] = BoxFonts(boxScale_);
  box.Rescale(boxScale_, std::move(font), std::move(images));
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
      SDL_UpdateWindowSurface(window_);
    }
  }
}

void SdlKit::Notify(TextView text, bool warn) { ShowMessage(text, warn, false); }

bool SdlKit::Confirm(TextView text, bool warn) { return ShowMessage(text, warn, true); }

}  // namespace kit::sdl
