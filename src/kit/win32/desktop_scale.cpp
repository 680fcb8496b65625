// The desktop's scale on Windows. A program that does not declare itself
// DPI-aware is drawn by the system at the plain density and stretched, so
// it draws at 1.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

int DesktopScale(SDL_Window*) { return 1; }

}  // namespace kit::sdl
