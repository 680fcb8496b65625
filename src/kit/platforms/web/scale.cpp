// The desktop's scale in the browser: what the page answers (its
// window.sevenDownShownScale(), where it defines one, else the device pixel
// ratio), whole, 1 to 3. A ?scale= in the page's address comes as
// SEVENDOWN_SCALE (bridge.js), which wins over this.

#include "kit/platforms/web/bridge.h"
#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {

int DesktopScale(SDL_Window*) { return ScaleOfDpi(96.0 * SevenDownShownScale()); }
// SDL counts the canvas's pixels (without SDL_WINDOW_ALLOW_HIGHDPI, which
// would have it size the canvas by the device pixel ratio itself).
Uint32 ScaledWindowFlags() { return 0; }
int DevicePixelsPerUnit(SDL_Window*) { return 1; }
// The canvas has no frame.
PixelSize WindowFrame(SDL_Window*) { return {0, 0}; }

// A box is drawn on the page's canvas, at its scale.
void RegisterBoxWindow(SDL_Window*, int, int) {}

}  // namespace kit::sdl
