// There is no X server behind the page's canvas.
#include "kit/x11/x_handlers.h"

namespace kit::sdl {

void InstallXHandlers(void (*)()) {}
void WatchXWindow(SDL_Window*) {}
bool WatchedXWindowGone() { return false; }

}  // namespace kit::sdl
