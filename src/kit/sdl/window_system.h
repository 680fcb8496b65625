// What the SDL back end asks of the window system beyond what SDL does the
// same way everywhere: the frame wait, watching the window system, the
// game's window, the desktop's scale and the room for it, the frames'
// hints and its icon, where a box is drawn and how the window's pixels
// reach the screen. Declared once here; each platform implements each
// section in the file named in its heading, in its own folder
// (kit/platforms/README.md).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/sdl/icon_image.h"
#include "kit/sdl/window_scale.h"

namespace kit::sdl {

// --- The frame wait: frame_wait.cpp ---------------------------------------------
// Sleeping until a deadline or until the window system has something for
// the window, whichever comes first, to a fraction of a millisecond.
//
// SDL waits in whole milliseconds: woken a little after each deadline, the
// frames come 16.3, 16.3, 16.3, 15.3 ms apart instead of 16.0, and its wait
// pumps the event queue once more each frame. The clock is MonotonicNs
// (kit/platform.h).
class FrameWait {
 public:
  explicit FrameWait(SDL_Window* window);
  ~FrameWait();
  FrameWait(const FrameWait&) = delete;
  FrameWait& operator=(const FrameWait&) = delete;

  // Returns at the deadline, or before it when events may have come (then
  // true: pump and handle them, and sleep again). A signal also ends the
  // sleep.
  bool Sleep(std::uint64_t deadlineNs);

 private:
  struct State;  // the platform's own
  std::unique_ptr<State> state_;
};

// The frame timer's steps, as the platform's loop takes them.
class FrameTicks {
 public:
  // What Timer::Wait does between its sleeps: an end or a save the system
  // asked for answered while the tick is still to come (false: sleep to
  // NextTick and ask again); true once it has come, the next one then set.
  virtual bool Due() = 0;
  // The wait woken: what came meanwhile handled.
  virtual void Woken() = 0;
  // On MonotonicNs's clock; Looked, when Due last looked at it (after a save
  // it answered, again), saves the platform a look of its own.
  virtual std::uint64_t NextTick() const = 0;
  virtual std::uint64_t Looked() const = 0;
  // The loop every kit shares (kit.h's Timer::Run): the frame, then Wait.
  [[noreturn]] virtual void Loop(std::function<void()> frame) = 0;

 protected:
  ~FrameTicks() = default;
};

// The game's frames until the program ends (Timer::Run). Where the program
// owns its thread, ticks.Loop. In the browser the page's timer calls each
// frame and the wait gives the tab back by returning to the page: the
// stack is not kept between frames, only while a box or a save waits.
[[noreturn]] void RunFrames(FrameTicks& ticks, std::function<void()> frame);

// --- Watching the window system, the game's window: window_watch.cpp -----------
// Starts SDL's video (SDL_InitSubSystem) on a window system that can show
// the game's window: SDL's choice, or another where that one cannot (no
// compositor, no GL) and the other can. false where none can, SDL_GetError
// saying in one line what failed.
bool StartVideo();

// Process-wide, once SDL's video is up. An error the window system reports
// in one request is told on standard error and the game goes on. When the
// window system is gone (its connection lost), onLost runs; it must not
// return and must not touch the window system again. Where the window system
// ends the session, that is noted as an end signal (kit/platform.h).
void WatchWindowSystem(void (*onLost)());

// The game's window, once made and still at the game's own size (the size
// a change of density is worked out from); nullptr forgets it. Another
// client can destroy it behind SDL's back, and SDL would then wait forever
// for it to be unmapped when it destroys it.
void RegisterGameWindow(SDL_Window* window);
// Whether the registered window no longer exists; may ask the window system.
bool GameWindowGone();

// --- The desktop's scale: scale.cpp ---------------------------------------------
// How many device pixels the desktop asks for per pixel of a program drawn
// at the plain density (96 dpi), for the game's window, made and not yet
// shown: rounded to a whole scale of 1 to 3 (a 150 % desktop is 2, 125 %
// is 1); 1 where the desktop says nothing. Whether the window fits the
// screen at it is not asked here: the kit decides that (screen_scale.h).
// The kit asks again when the window moves to another display
// (SDL_WINDOWEVENT_DISPLAY_CHANGED), which a platform whose scale changes
// otherwise can push.
int DesktopScale(SDL_Window* window);
// SDL's window flags that let the game's window have the desktop's device
// pixels where SDL measures windows in the desktop's own units (Wayland,
// SDL_WINDOW_ALLOW_HIGHDPI); 0 where SDL's units are device pixels.
Uint32 ScaledWindowFlags();
// How many device pixels make one of SDL's units for the window each way
// (its size and the pointer's place are in those units): 1 but where
// ScaledWindowFlags is not 0.
int DevicePixelsPerUnit(SDL_Window* window);
// What the window's frame adds to its width and height, in device pixels
// at its density; before the window manager has framed it, as much as a
// frame takes at most.
PixelSize WindowFrame(SDL_Window* window);
// The same for a box's window (RegisterBoxWindow), which has its own
// density where the desktop gives each screen one: width x height is its
// size in the game's pixels, which it keeps at every scale; nullptr forgets
// it.
void RegisterBoxWindow(SDL_Window* window, int width, int height);

// --- Frame hints and the icon: frame_hints.cpp ----------------------------------
// What the window manager is to offer on the frame of a window whose size
// is fixed: no maximise button, no resizing.
enum class FrameKind {
  game,    // move, minimise, close
  dialog,  // move, close
};

// Before the window is shown: window managers read the hints when they
// take a window on.
void SetFrameHints(SDL_Window* window, FrameKind kind);

// The game's icon on its window, in every size, for the window manager to
// pick from; where the system takes the program's own icon, it stays.
void SetWindowIcon(SDL_Window* window, const std::array<IconImage, 4>& images);

// --- Where a box is drawn: box_host.cpp -----------------------------------------
class BoxHost {
 public:
  virtual ~BoxHost() = default;
  // The window whose events are the box's.
  virtual SDL_Window* Window() const = 0;
  // The pixels the box is drawn in, until it is rescaled: the box's own
  // window's (nullptr), shown as the game's window's are, or a surface of
  // the host's, which Present shows.
  virtual SDL_Surface* Surface() const = 0;
  // The box's top-left corner in the window's pixels: pointer events come
  // in those.
  virtual SDL_Point Origin() const = 0;
  // Shown, raised and with the input focus, once the box can be drawn.
  virtual void Show() = 0;
  virtual void Present() = 0;
  // When the box's texts or its focused button have changed: where the
  // screen can show them to a screen reader, they are there
  // (kit/text_layer.h's TextsAsJson, in the game's pixels).
  virtual void ShowTexts(const std::string& /*texts*/, int /*focus*/) {}
  // The box at another scale, centred over the owner again unless the
  // window system has given it that size already (where it moved it onto a
  // screen of another density). Its pixels may be others then: whatever
  // drew on the old ones must be gone before. false, the box as it was,
  // where it cannot be.
  virtual bool Rescale(int scale) = 0;
};

// A box of width × height of the game's pixels, scale times that many
// device pixels, centred over owner (or the desktop without one); nullptr
// when none can be made, SDL_GetError says why.
std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window* owner, const std::string& caption, int width, int height, int scale);

// Where a box of width × height goes over its owner's area, both in the
// same pixels (the screen's, the canvas's): centred.
inline SDL_Point BoxOrigin(const SDL_Rect& owner, int width, int height) {
  return {owner.x + (owner.w - width) / 2, owner.y + (owner.h - height) / 2};
}

// --- The window's pixels on screen, where they fit: window_pixels.cpp -----------
// The pixels the kit draws a window's frames in, at the window's size in
// device pixels, and how a part of them reaches the screen. Where SDL gives
// the window a surface of its own (SDL_GetWindowSurface), they are that, and
// SDL's own update puts them on screen. In the browser SDL would convert and
// copy the whole canvas at every present, so the page puts only the area,
// straight from the surface, whose layout is the page's image data's. Where
// SDL has no such surface (Wayland), they are memory of the platform's that
// reaches the screen through SDL's renderer.
class WindowPixels {
 public:
  virtual ~WindowPixels() = default;
  // Made anew when the window's size in device pixels changes; nullptr
  // where there are none just now.
  virtual SDL_Surface* Surface() = 0;
  // A software renderer that draws on Surface(), whichever it is; its
  // owner destroys it before the pixels.
  virtual SDL_Renderer* MakeRenderer() = 0;
  // Puts the area of Surface() on screen; whole: the area is all of it.
  virtual void Show(const SDL_Rect& area, bool whole) = 0;
  // When the frame's texts have changed: where the screen can show them to
  // a screen reader, they are there (kit/text_layer.h's TextsAsJson).
  // Nowhere but in the browser, so far.
  virtual void ShowTexts(const std::string& /*texts*/) {}
  // The same for the whole seconds left on the frame's time bar, when they
  // change; -1: no bar, or its pace not known yet.
  virtual void ShowTimeLeft(int /*seconds*/) {}
  // Whether the two above reach anyone: where not, nobody works them out.
  virtual bool ShowsTexts() const { return false; }
};

// nullptr when the window has none, SDL_GetError (or the platform) saying
// why.
std::unique_ptr<WindowPixels> OpenWindowPixels(SDL_Window* window);

// SDL's own window surface, the area put on screen by SDL's update: what
// OpenWindowPixels gives where SDL draws a window's surface itself (part of
// the SDL back end, for every platform to use).
std::unique_ptr<WindowPixels> OpenWindowSurface(SDL_Window* window);

// The area of the display a window can take, in device pixels, which the
// window with its frame must fit at its scale; false where the scale has no
// such limit (in the browser the canvas keeps the game's CSS size at every
// scale).
bool UsableScreenArea(int display, SDL_Rect& area);

}  // namespace kit::sdl
