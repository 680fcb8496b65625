#include "kit/sdl/key_map.h"

namespace kit::sdl {

namespace {

// The keypad's digit keys with NumLock off: Insert, End, Down, Page Down,
// Left, Clear, Right, Home, Up, Page Up.
int KeypadMoveOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_0: return 45;
    case SDLK_KP_1: return 35;
    case SDLK_KP_2: return 40;
    case SDLK_KP_3: return 34;
    case SDLK_KP_4: return 37;
    case SDLK_KP_5: return 12;
    case SDLK_KP_6: return 39;
    case SDLK_KP_7: return 36;
    case SDLK_KP_8: return 38;
    case SDLK_KP_9: return 33;
    case SDLK_KP_PERIOD: return 46;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyOf(SDL_Keycode key, Uint16 modifiers) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if ((modifiers & KMOD_NUM) == 0) {
    if (const int move = KeypadMoveOf(key)) return move;
  }
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    case SDLK_KP_PERIOD: return 110;
    default: return 0;
  }
}

int ControlCodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

}  // namespace kit::sdl
