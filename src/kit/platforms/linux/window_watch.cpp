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
//
// SDL 2.26's Wayland driver knows NumLock only from the key pressed in one
// of the game's windows: on when the game started (or switched in another
// window), it is off for SDL, and the keypad's digits are arrows. A keyboard
// of the kit's own on SDL's connection hears the compositor's locks, on
// SDL's queue, so each before the keys that come after it.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// xkbcommon numbers the eight real modifiers first, Mod2 fifth; NumLock is
// Mod2 in every layout (SDL reads it there too).
constexpr std::uint32_t numLockMask = 1u << 4;

struct LockWatch {
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
};
LockWatch lockWatch;

void FindSeat(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto& watch = *static_cast<LockWatch*>(data);
  if (watch.seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
  watch.seat =
      static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min<std::uint32_t>(version, 5)));
}
void SeatGone(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener seatFinder{FindSeat, SeatGone};

void TakeKeymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { close(fd); }
void Enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void Leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void TakeLocks(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t locked, std::uint32_t) {
  const int mods = SDL_GetModState();
  SDL_SetModState(static_cast<SDL_Keymod>((locked & numLockMask) != 0 ? mods | KMOD_NUM : mods & ~KMOD_NUM));
}
void Repeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener lockListener{TakeKeymap, Enter, Leave, Key, TakeLocks, Repeat};

void StopLockWatch() {
  if (lockWatch.keyboard) wl_keyboard_destroy(lockWatch.keyboard);
  if (lockWatch.seat) wl_seat_destroy(lockWatch.seat);
  if (lockWatch.registry) wl_registry_destroy(lockWatch.registry);
  if (lockWatch.queue) wl_event_queue_destroy(lockWatch.queue);
  lockWatch = {};
}

// The seat found on a queue of the watch's own, so that none of SDL's
// events is handled meanwhile; the keyboard then on SDL's.
void StartLockWatch(wl_display* display) {
  lockWatch.queue = wl_display_create_queue(display);
  if (!lockWatch.queue) return;
  auto* registry = static_cast<wl_registry*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry), lockWatch.queue);
  lockWatch.registry = wl_display_get_registry(reinterpret_cast<wl_display*>(registry));
  wl_proxy_wrapper_destroy(registry);
  wl_registry_add_listener(lockWatch.registry, &seatFinder, &lockWatch);
  if (wl_display_roundtrip_queue(display, lockWatch.queue) < 0 || !lockWatch.seat) {
    StopLockWatch();
    return;
  }
  lockWatch.keyboard = wl_seat_get_keyboard(lockWatch.seat);
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(lockWatch.keyboard), nullptr);
  wl_keyboard_add_listener(lockWatch.keyboard, &lockListener, nullptr);
}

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
  if (!window || WaylandDisplayOf(window) != WaylandDisplayOf(gameWindow)) StopLockWatch();
  if (wl_display* display = WaylandDisplayOf(window); display && !lockWatch.keyboard) StartLockWatch(display);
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
