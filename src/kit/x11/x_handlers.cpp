/*
 * Lets the process survive errors in X requests, and uses those same errors to learn that one
 * watched window has been destroyed. Xlib passes the handlers no pointer of the caller's, so what
 * they need stands in file-level variables filled by InstallXHandlers and WatchXWindow.
 * WatchedXWindowGone works only while TellError is installed: it provokes the error and then reads
 * the flag that the handler has set.
 */
#include "kit/x11/x_handlers.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace kit::sdl {
namespace {

void (*lostHandler)() = nullptr;
Display* watchedDisplay = nullptr;
Window watchedWindow = 0;
bool watchedGone = false;

int TellError(Display* display, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && watchedWindow != 0 &&
      error->resourceid == watchedWindow)
    watchedGone = true;
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "7down: X error, going on: %s (request %d.%d, resource 0x%lx)\n", text,
               static_cast<int>(error->request_code), static_cast<int>(error->minor_code), error->resourceid);
  return 0;
}

// Xlib ends the process itself if this returns.
int LoseConnection(Display* /*display*/) {
  if (lostHandler) lostHandler();
  std::_Exit(1);
}

}  // namespace

void InstallXHandlers(void (*onLost)()) {
  lostHandler = onLost;
  XSetErrorHandler(TellError);
  XSetIOErrorHandler(LoseConnection);
}

void WatchXWindow(SDL_Window* window) {
  watchedDisplay = nullptr;
  watchedWindow = 0;
  watchedGone = false;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the version first and fails without it.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    watchedDisplay = info.info.x11.display;
    watchedWindow = info.info.x11.window;
  }
}

bool WatchedXWindowGone() {
  // With no window watched the answer is false; once true it stays so, without asking the server
  // again, until WatchXWindow resets it.
  if (!watchedDisplay || watchedGone) return watchedGone;
  // A round trip: a window that is gone answers with BadWindow, which the
  // handler above notes.
  XWindowAttributes attributes;
  XGetWindowAttributes(watchedDisplay, watchedWindow, &attributes);
  return watchedGone;
}

}  // namespace kit::sdl
