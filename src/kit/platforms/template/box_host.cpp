// Template: where a box is drawn (kit/sdl/window_system.h). Nowhere: a box
// cannot be opened, which the kit takes as the system's message box failing.
//
// A real one makes a window of its own beside the game's (a desktop), or a
// place over the game's frame (one canvas), drawn at the scale asked for.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

std::unique_ptr<BoxHost> OpenBoxHost(SDL_Window*, const std::string&, int, int, int) {
  SDL_SetError("this platform has no boxes");
  return nullptr;
}

}  // namespace kit::sdl
