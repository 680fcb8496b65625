// What the window manager is to offer on the frame of a window whose size
// is fixed: no maximise button, no resizing; and the icon it shows for the
// game. Where SDL's video driver is not X11 this does nothing.
#pragma once

#include <SDL.h>

#include <array>

#include "kit/sdl/window_icon.h"

namespace kit::sdl {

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

}  // namespace kit::sdl
