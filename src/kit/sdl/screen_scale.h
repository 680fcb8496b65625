// The scale a window is drawn at on the screen it is on: the game's, and a
// box's where it is moved to a screen of another density.
#pragma once

#include <SDL.h>

namespace kit::sdl {

// As the player asked (SEVENDOWN_SCALE), else the desktop's, as far as the
// window, width x height at that scale with its frame, fits its screen.
int ScaleOnScreen(SDL_Window* window, int width, int height);

}  // namespace kit::sdl
