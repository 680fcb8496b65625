// Linux's two window systems, X11 and Wayland. StartVideo (window_watch.cpp)
// settles which one SDL's video driver talks to, once; each seam file then
// answers for that one: its X11 answer where SDL talks to X (or to no window
// system, as the headless tests' dummy driver), its Wayland answer beside it.
#pragma once

#include <SDL.h>

namespace kit::sdl {

// Whether SDL's video driver is Wayland's, as StartVideo settled it.
bool OnWayland();

// The game's window as RegisterGameWindow was given it; nullptr before.
SDL_Window* RegisteredGameWindow();

}  // namespace kit::sdl
