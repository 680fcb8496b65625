// A box as a window of its own, transient for the game's: on a desktop
// (X11, Windows), where SDL makes windows beside the game's.
#include <algorithm>
#include <utility>

#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

class WindowBoxHost final : public BoxHost {
 public:
  WindowBoxHost(SDL_Window* owner, SDL_Window* window, std::unique_ptr<WindowPixels> pixels, int width, int height)
      : owner_(owner),
        window_(window),
        pixels_(std::move(pixels)),
        renderer_(pixels_ ? pixels_->MakeRenderer() : nullptr),
        width_(width),
        height_(height) {}
  ~WindowBoxHost() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    pixels_.reset();
    if (window_) {
      RegisterBoxWindow(nullptr, 0, 0);
      SDL_DestroyWindow(window_);
    }
  }
  SDL_Window* Window() const override { return window_; }
  SDL_Renderer* Renderer() const override { return renderer_; }
  SDL_Point Origin() const override { return {0, 0}; }
  void Show() override {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    // A window manager gives it the focus when asked to raise it; without one
    // nobody would, and the box could only be answered with the mouse.
    SDL_SetWindowInputFocus(window_);
  }
  void Present() override {
    SDL_RenderFlush(renderer_);
    if (SDL_Surface* surface = pixels_->Surface()) pixels_->Show({0, 0, surface->w, surface->h}, true);
  }
  // The renderer follows its window's size.
  bool Rescale(int scale) override {
    const int unit = std::max(DevicePixelsPerUnit(window_), 1);
    const int width = width_ * scale / unit;
    const int height = height_ * scale / unit;
    int currentWidth = 0, currentHeight = 0;
    SDL_GetWindowSize(window_, &currentWidth, &currentHeight);
    if (currentWidth == width && currentHeight == height) return true;
    SDL_SetWindowSize(window_, width, height);
    // Pixels of our own are made anew at the new size before anything draws.
    pixels_->Surface();
    if (!owner_) return true;
    // A shown window's client area goes where it is asked to, its frame
    // around it.
    int ownerX = 0, ownerY = 0, ownerWidth = 0, ownerHeight = 0;
    SDL_GetWindowPosition(owner_, &ownerX, &ownerY);
    SDL_GetWindowSize(owner_, &ownerWidth, &ownerHeight);
    SDL_SetWindowPosition(window_, ownerX + (ownerWidth - width) / 2, ownerY + (ownerHeight - height) / 2);
    return true;
  }

 private:
  SDL_Window* owner_;
  SDL_Window* window_;
  std::unique_ptr<WindowPixels> pixels_;
  SDL_Renderer* renderer_;
  int width_;  // in the game's pixels
  int height_;
};

}  // namespace

std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window* owner, const std::string& caption, int gameWidth, int gameHeight,
                                     int scale) {
  // In SDL's units, which on Wayland hold the output's scale of device
  // pixels each.
  const int unit = owner ? std::max(DevicePixelsPerUnit(owner), 1) : 1;
  const int width = gameWidth * scale / unit;
  const int height = gameHeight * scale / unit;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  if (owner) {
    int ownerX = 0, ownerY = 0, ownerWidth = 0, ownerHeight = 0;
    SDL_GetWindowPosition(owner, &ownerX, &ownerY);
    SDL_GetWindowSize(owner, &ownerWidth, &ownerHeight);
    x = ownerX + (ownerWidth - width) / 2;
    y = ownerY + (ownerHeight - height) / 2;
    // The window manager puts the frame where the window is asked to be:
    // with a frame like the owner's, the client area lands centred.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(owner, &top, &left, nullptr, nullptr) == 0) {
      x -= left;
      y -= top;
    }
  }
  // Not a utility window (one would not get the focus from every window
  // manager): the frame hints make it a dialog; kept out of the task bar and
  // above the game's.
  SDL_Window* window =
      SDL_CreateWindow(caption.c_str(), x, y, width, height,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP | ScaledWindowFlags());
  if (!window) return nullptr;
  SetFrameHints(window, FrameKind::dialog);
  RegisterBoxWindow(window, gameWidth, gameHeight);
  // Transient for the game's window before it is mapped, so that the window
  // manager treats it as the game's dialog. Not every video driver can.
  if (owner) SDL_SetWindowModalFor(window, owner);
  auto host = std::make_unique<WindowBoxHost>(owner, window, OpenWindowPixels(window), gameWidth, gameHeight);
  if (!host->Renderer()) return nullptr;
  return host;
}

}  // namespace kit::sdl
