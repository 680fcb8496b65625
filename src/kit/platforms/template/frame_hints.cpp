// Template: frame hints and the icon (kit/sdl/window_system.h). Nothing
// asked of the window manager.
//
// A real one asks for a frame without maximise button and sizing border
// (a box's with close only) before the window is shown, and gives the
// window the game's icon where the system takes one.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

void SetFrameHints(SDL_Window*, FrameKind) {}
void SetWindowIcon(SDL_Window*, const std::array<IconImage, 4>&) {}

}  // namespace kit::sdl
