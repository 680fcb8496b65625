// What X errors do to the game. Xlib's own handlers end the process: for an
// error in one request, that ends a game which could have gone on; for a
// lost connection, it ends it with nothing saved. Past the first few, errors
// are counted and told in one line per ten seconds, and what is left at the
// program's end then.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kit/platforms/linux/error_log.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

void (*lostHandler)() = nullptr;
Display* watchedDisplay = nullptr;
Window watchedWindow = 0;
bool watchedGone = false;

ErrorLog errorLog;
char lastText[320] = "";  // of the last error, told or not

void TellUntold(const ErrorLog::Untold& untold) {
  if (untold.count == 0) return;
  std::fprintf(stderr, "7down: X errors, going on: %lld more in %.1f s, not told one by one; the last: %s\n",
               untold.count, std::chrono::duration<double>(untold.span).count(), lastText);
}

void TellUntoldAtEnd() { TellUntold(errorLog.TakeUntold()); }

int TellError(Display* display, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && watchedWindow != 0 &&
      error->resourceid == watchedWindow)
    watchedGone = true;
  const ErrorLog::Verdict verdict = errorLog.Note(ErrorLog::Clock::now());
  TellUntold(verdict.before);
  char name[256] = "";
  XGetErrorText(display, error->error_code, name, sizeof name);
  std::snprintf(lastText, sizeof lastText, "%s (request %d.%d, resource 0x%lx)", name,
                static_cast<int>(error->request_code), static_cast<int>(error->minor_code), error->resourceid);
  if (verdict.inFull) std::fprintf(stderr, "7down: X error, going on: %s\n", lastText);
  return 0;
}

// Xlib ends the process itself if this returns.
int LoseConnection(Display* /*display*/) {
  TellUntoldAtEnd();
  if (lostHandler) lostHandler();
  std::_Exit(1);
}

}  // namespace

void WatchWindowSystem(void (*onLost)()) {
  // Over whatever SDL installed, and only where SDL talks to X.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  lostHandler = onLost;
  XSetErrorHandler(TellError);
  XSetIOErrorHandler(LoseConnection);
  // What a storm left untold is told when the program ends.
  static const bool atEnd = std::atexit(TellUntoldAtEnd) == 0;
  (void)atEnd;
}

void RegisterGameWindow(SDL_Window* window) {
  watchedDisplay = nullptr;
  watchedWindow = 0;
  watchedGone = false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    watchedDisplay = info.info.x11.display;
    watchedWindow = info.info.x11.window;
  }
}

bool GameWindowGone() {
  if (!watchedDisplay || watchedGone) return watchedGone;
  // A round trip: a window that is gone answers with BadWindow, which the
  // handler above notes.
  XWindowAttributes attributes;
  XGetWindowAttributes(watchedDisplay, watchedWindow, &attributes);
  return watchedGone;
}

}  // namespace kit::sdl
