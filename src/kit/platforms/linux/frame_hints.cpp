// The frame's hints on X11: the Motif hints, for windows SDL makes with a
// frame. Where SDL's video driver is not X11 this does nothing.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <vector>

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
  if (kind == FrameKind::dialog) {
    // SDL calls every window a normal one; window managers place, stack
    // and decorate a dialog as one. (openbox 3.6 still offers to minimise
    // it: the game's window goes with it, and comes back with it.)
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const unsigned long dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, info.info.x11.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
  }
  XFlush(display);
}

void SetWindowIcon(SDL_Window* window, const std::array<IconImage, 4>& images) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // _NET_WM_ICON: width, height and the pixels of each, one after the
  // other, each value a long to Xlib whatever its width. SDL_SetWindowIcon
  // would hand on one size, for the window manager to scale.
  std::vector<unsigned long> data;
  for (const IconImage& image : images) {
    data.push_back(static_cast<unsigned long>(image.size));
    data.push_back(static_cast<unsigned long>(image.size));
    data.insert(data.end(), image.pixels, image.pixels + image.size * image.size);
  }
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(display);
}

}  // namespace kit::sdl
