// A box as a window of its own, transient for the game's: on a desktop
// (X11, Windows), where SDL makes windows beside the game's.
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

class WindowBoxHost final : public BoxHost {
 public:
  WindowBoxHost(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  ~WindowBoxHost() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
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
  void Present() override { SDL_RenderPresent(renderer_); }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
};

}  // namespace

std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window* owner, const std::string& caption, int width, int height) {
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
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), x, y, width, height,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
  if (!window) return nullptr;
  SetFrameHints(window, FrameKind::dialog);
  // Transient for the game's window before it is mapped, so that the window
  // manager treats it as the game's dialog. Not every video driver can.
  if (owner) SDL_SetWindowModalFor(window, owner);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  auto host = std::make_unique<WindowBoxHost>(window, renderer);
  if (!renderer) return nullptr;
  return host;
}

}  // namespace kit::sdl
