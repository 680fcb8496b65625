// Where a message box is drawn. On the desktop it is a window of its own,
// the game's dialog; in a browser every SDL window is the one canvas, so
// the box is drawn over the game's frame there, which stays behind it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace kit::sdl {

class BoxHost {
 public:
  virtual ~BoxHost() = default;
  // The window whose events are the box's, and what the box draws with.
  virtual SDL_Window* Window() const = 0;
  virtual SDL_Renderer* Renderer() const = 0;
  // The box's top-left corner in the window's pixels: pointer events come
  // in those.
  virtual SDL_Point Origin() const = 0;
  // Shown, raised and with the input focus, once the box can be drawn.
  virtual void Show() = 0;
  virtual void Present() = 0;
};

// A width × height box centred over owner (or the desktop without one);
// nullptr when none can be made, SDL_GetError says why.
std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window* owner, const std::string& caption, int width, int height);

}  // namespace kit::sdl
