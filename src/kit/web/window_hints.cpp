// The canvas has no frame to give hints to, nor an icon to carry.
#include "kit/x11/window_hints.h"

namespace kit::sdl {

void SetFrameHints(SDL_Window*, FrameKind) {}

void SetWindowIcon(SDL_Window*, const std::array<IconImage, 4>&) {}

}  // namespace kit::sdl
