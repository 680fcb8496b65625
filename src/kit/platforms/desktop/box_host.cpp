// A box as a window of its own, transient for the game's: on a desktop
// (X11, Windows), where SDL makes windows beside the game's.
#include <algorithm>

#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// Where the box's client area of width × height goes: centred over the
// owner's, in the screen's pixels.
SDL_Point OverOwner(SDL_Window* owner, int width, int height) {
  SDL_Rect area{};
  SDL_GetWindowPosition(owner, &area.x, &area.y);
  SDL_GetWindowSize(owner, &area.w, &area.h);
  return BoxOrigin(area, width, height);
}

class WindowBoxHost final : public BoxHost {
 public:
  WindowBoxHost(SDL_Window* owner, SDL_Window* window, int width, int height, bool transient)
      : owner_(owner), window_(window), width_(width), height_(height), transient_(transient) {}
  ~WindowBoxHost() override {
    RegisterBoxWindow(nullptr, 0, 0);
    SDL_DestroyWindow(window_);
  }
  SDL_Window* Window() const override { return window_; }
  SDL_Surface* Surface() const override { return nullptr; }
  SDL_Point Origin() const override { return {0, 0}; }
  void Show() override {
    SDL_ShowWindow(window_);
    // Wayland's driver has a window's toplevel only once it is shown: the box
    // becomes the game's there, which the compositor then keeps in front and
    // gives the keys when the game's window is clicked.
    if (owner_ && !transient_) transient_ = SDL_SetWindowModalFor(window_, owner_) == 0;
    SDL_RaiseWindow(window_);
    // A window manager gives it the focus when asked to raise it; without one
    // nobody would, and the box could only be answered with the mouse.
    SDL_SetWindowInputFocus(window_);
  }
  void Present() override {}
  bool Rescale(int scale) override {
    const int unit = std::max(DevicePixelsPerUnit(window_), 1);
    const int width = width_ * scale / unit;
    const int height = height_ * scale / unit;
    int currentWidth = 0, currentHeight = 0;
    SDL_GetWindowSize(window_, &currentWidth, &currentHeight);
    if (currentWidth == width && currentHeight == height) return true;
    SDL_SetWindowSize(window_, width, height);
    if (!owner_) return true;
    // A shown window's client area goes where it is asked to, its frame
    // around it.
    const SDL_Point at = OverOwner(owner_, width, height);
    SDL_SetWindowPosition(window_, at.x, at.y);
    return true;
  }

 private:
  SDL_Window* owner_;
  SDL_Window* window_;
  int width_;  // in the game's pixels
  int height_;
  bool transient_;
};

}  // namespace

std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window* owner, const std::string& caption, int gameWidth, int gameHeight,
                                     int scale) {
  // In SDL's units, which on Wayland hold the output's scale of device
  // pixels each.
  const int unit = owner ? std::max(DevicePixelsPerUnit(owner), 1) : 1;
  const int width = gameWidth * scale / unit;
  const int height = gameHeight * scale / unit;
  SDL_Point at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  if (owner) {
    at = OverOwner(owner, width, height);
    // The window manager puts the frame where the window is asked to be:
    // with a frame like the owner's, the client area lands centred.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(owner, &top, &left, nullptr, nullptr) == 0) {
      at.x -= left;
      at.y -= top;
    }
  }
  // Not a utility window (one would not get the focus from every window
  // manager): the frame hints make it a dialog; kept out of the task bar and
  // above the game's.
  SDL_Window* window =
      SDL_CreateWindow(caption.c_str(), at.x, at.y, width, height,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP | ScaledWindowFlags());
  if (!window) return nullptr;
  SetFrameHints(window, FrameKind::dialog);
  RegisterBoxWindow(window, gameWidth, gameHeight);
  // Transient for the game's window before it is mapped, so that the window
  // manager treats it as the game's dialog. Not every video driver can.
  const bool transient = owner && SDL_SetWindowModalFor(window, owner) == 0;
  return std::make_unique<WindowBoxHost>(owner, window, gameWidth, gameHeight, transient);
}

}  // namespace kit::sdl
