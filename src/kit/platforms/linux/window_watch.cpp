// Which window system the game is on, and what a lost one does to it.
//
// What X errors do to the game. Xlib's own handlers end the process: for an
// error in one request, that ends a game which could have gone on; for a
// lost connection, it ends it with nothing saved. Past the first few, errors
// are counted and told in one line per ten seconds, and what is left at the
// program's end then.
//
// On Wayland SDL sends one SDL_QUIT when the compositor's connection fails,
// which the game would take for a close request: a watch on SDL's events
// tells it from one by the connection's error.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/platforms/linux/error_log.h"
#include "kit/platforms/linux/window_systems.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

bool onWayland = false;
SDL_Window* gameWindow = nullptr;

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

// Whether SDL's Wayland driver can show a window the kit can draw in: a
// compositor, and GL for SDL's renderer (the driver has no other way to put
// pixels on screen). false, SDL_GetError saying why, where not.
bool WaylandShowsWindows() {
  SDL_Window* window = SDL_CreateWindow("7Down", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return false;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_SetError("no renderer for its windows (%s)", why.empty() ? "SDL gave no reason" : why.c_str());
    return false;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return true;
}

wl_display* WaylandDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  return info.info.wl.display;
}

int WatchForLostCompositor(void*, SDL_Event* event) {
  if (event->type != SDL_QUIT || !lostHandler) return 0;
  wl_display* display = WaylandDisplayOf(gameWindow);
  if (display && wl_display_get_error(display) != 0) lostHandler();
  return 0;
}

std::string Reason(const char* error) { return error && *error ? error : "SDL gave no reason"; }

}  // namespace

bool OnWayland() { return onWayland; }

SDL_Window* RegisteredGameWindow() { return gameWindow; }

bool StartVideo() {
  onWayland = false;
  std::string waylandFailed;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "wayland") != 0) return true;
    if (WaylandShowsWindows()) {
      onWayland = true;
      return true;
    }
    waylandFailed = Reason(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else {
    // SDL tries X11 itself unless Wayland was asked for.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || SDL_strcasecmp(asked, "wayland") != 0) return false;
    waylandFailed = Reason(SDL_GetError());
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  const bool onX11 = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const std::string x11Failed = onX11 ? "" : Reason(SDL_GetError());
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!onX11) {
    SDL_SetError("Wayland: %s; X11: %s", waylandFailed.c_str(), x11Failed.c_str());
    return false;
  }
  std::fprintf(stderr, "7down: Wayland cannot show the window (%s); on X11 instead\n", waylandFailed.c_str());
  return true;
}

void WatchWindowSystem(void (*onLost)()) {
  if (onWayland) {
    lostHandler = onLost;
    SDL_AddEventWatch(WatchForLostCompositor, nullptr);
    return;
  }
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
  gameWindow = window;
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
