// The frame's hints on X11: the Motif hints, for windows SDL makes with a
// frame. Where SDL's video driver is not X11 this does nothing.
#include <SDL_syswm.h>

#include "kit/sdl/window_system.h"

namespace kit::sdl {

void SetFrameHints(SDL_Window* window, FrameKind kind) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The Motif hints, which openbox, xfwm, KWin and Mutter all read; SDL
  // sets them only for borderless windows. A window manager derives
  // _NET_WM_ALLOWED_ACTIONS from them.
  enum : unsigned long {
    hintFunctions = 1,
    hintDecorations = 2,
    funcMove = 4,
    funcMinimize = 8,
    funcClose = 32,
    decorBorder = 2,
    decorTitle = 8,
    decorMenu = 16,
    decorMinimize = 32,
  };
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{hintFunctions | hintDecorations, funcMove | funcClose, decorBorder | decorTitle | decorMenu, 0, 0};
  if (kind == FrameKind::game) {
    hints.functions |= funcMinimize;
    hints.decorations |= decorMinimize;
  }
  Display* display = info.info.x11.display;
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, info.info.x11.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&hints), 5);
  XFlush(display);
}

}  // namespace kit::sdl
