// What X errors do to the game. Xlib's own handlers end the process: for an
// error in one request, that ends a game which could have gone on; for a
// lost connection, it ends it with nothing saved.
#pragma once

struct SDL_Window;

namespace kit::sdl {

// Process-wide, over whatever SDL installed; call once SDL's X11 driver is
// up. An error in a request is told on standard error in one line and the
// game goes on; past the first few, errors are counted and told in one line
// per ten seconds, and what is left at the program's end then. When the
// connection is lost, onLost runs; it must not return and must not touch X
// again.
void InstallXHandlers(void (*onLost)());

// The game's window, when SDL shows it through X11; nullptr forgets it.
// Another client can destroy it behind SDL's back, and SDL would then wait
// forever for it to be unmapped when it destroys it.
void WatchXWindow(SDL_Window* window);
// Whether the watched window no longer exists; asks the server.
bool WatchedXWindowGone();

}  // namespace kit::sdl
