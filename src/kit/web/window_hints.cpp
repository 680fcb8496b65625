// The canvas has no frame to give hints to.
#include "kit/x11/window_hints.h"

namespace kit::sdl {

void SetFrameHints(SDL_Window*, FrameKind) {}

}  // namespace kit::sdl
