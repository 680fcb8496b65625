// The canvas has no frame to give hints to, and no icon to carry: the
// page's own icons are packaging/web's.
#include "kit/sdl/window_system.h"

namespace kit::sdl {

void SetFrameHints(SDL_Window*, FrameKind) {}

void SetWindowIcon(SDL_Window*, const std::array<IconImage, 4>&) {}

}  // namespace kit::sdl
