// The desktop's scale in the browser: a ?scale= in the page's address as
// asked, else what the page answers (its window.sevendownShownScale(),
// where it defines one, else the device pixel ratio), whole, 1 to 3.
#include <emscripten.h>

#include "kit/sdl/window_scale.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// clang-format off
EM_JS(double, ShownScale, (), {
  const asked = Number(new URLSearchParams(window.location.search).get("scale"));
  if (asked >= 1) return asked;
  if (typeof window.sevendownShownScale === "function") return Number(window.sevendownShownScale()) || 1;
  return window.devicePixelRatio || 1;
});
// clang-format on

}  // namespace

int DesktopScale(SDL_Window*) { return ScaleOfDpi(96.0 * ShownScale()); }

}  // namespace kit::sdl
