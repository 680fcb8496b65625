// On Windows a window SDL makes without SDL_WINDOW_RESIZABLE already has no
// maximise button and no sizing border: nothing to add.
#include "kit/x11/window_hints.h"

namespace kit::sdl {

void SetFrameHints(SDL_Window* /*window*/, FrameKind /*kind*/) {}

}  // namespace kit::sdl
