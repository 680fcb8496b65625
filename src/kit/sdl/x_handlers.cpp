/*
 * Replaces Xlib's two default error handlers, which would end the process: a failed request is
 * printed and survived, a lost connection runs the stored handler.
 */
#include "kit/sdl/x_handlers.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace kit::sdl {
namespace {

void (*lostHandler)() = nullptr;

int TellError(Display* display, XErrorEvent* error) {
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "7down: X error, going on: %s (request %d.%d, resource 0x%lx)\n", text,
               static_cast<int>(error->request_code), static_cast<int>(error->minor_code), error->resourceid);
  return 0;
}

// Xlib ends the process itself if this returns.
int LoseConnection(Display* /*display*/) {
  if (lostHandler) lostHandler();
  // Reached without a handler or when it returns; _Exit skips atexit handlers and static
  // destructors.
  std::_Exit(1);
}

}  // namespace

void InstallXHandlers(void (*onLost)()) {
  lostHandler = onLost;
  XSetErrorHandler(TellError);
  XSetIOErrorHandler(LoseConnection);
}

}  // namespace kit::sdl
