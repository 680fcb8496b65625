// SDL events as the window system sends them, for the headless tests and the
// benchmarks: pushed onto SDL's queue or handed to the kit directly.
#pragma once

#include <SDL.h>

#include <cstring>

namespace sdlevent {

// type: SDL_KEYDOWN or SDL_KEYUP.
inline SDL_Event Key(Uint32 window, Uint32 type, SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = window;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = mod;
  return event;
}

inline SDL_Event Text(Uint32 window, const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// type: SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP; clicks 2 is the second
// press of a double click.
inline SDL_Event Button(Uint32 window, Uint32 type, SDL_Point at, Uint8 button = SDL_BUTTON_LEFT, int clicks = 1) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = window;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = static_cast<Uint8>(clicks);
  event.button.x = at.x;
  event.button.y = at.y;
  return event;
}

inline SDL_Event Motion(Uint32 window, SDL_Point at) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window;
  event.motion.x = at.x;
  event.motion.y = at.y;
  return event;
}

inline SDL_Event OfWindow(Uint32 window, SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

inline SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

}  // namespace sdlevent
