// The scale a window is drawn at on the screen it is on: the game's, and a
// box's where it is moved to a screen of another density. Inline, so that a
// platform answering the window system's own question of a size (Windows
// on a change of density) gathers the same facts as the kit.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

inline AskedScale PlayersScale() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return {SDL_getenv("SEVENDOWN_SCALE"), !driver || std::string_view(driver) != "dummy"};
}

// The screen the window is on, at a desktop's scale and frame: the seams'
// answers for now, or the ones a change of density is about to bring.
inline ScreenFacts FactsOnScreen(SDL_Window* window, int desktop, PixelSize frame) {
  SDL_Rect usable{};
  // An empty area is one that could not be told.
  const bool bounded =
      UsableScreenArea(std::max(SDL_GetWindowDisplayIndex(window), 0), usable) && usable.w > 0 && usable.h > 0;
  return {desktop, bounded, {usable.w, usable.h}, frame};
}

// For a window of width x height game pixels, where it is now.
inline int ScaleOnScreen(SDL_Window* window, int width, int height) {
  return DecideScale(PlayersScale(), {width, height}, FactsOnScreen(window, DesktopScale(window), WindowFrame(window)));
}

}  // namespace kit::sdl
