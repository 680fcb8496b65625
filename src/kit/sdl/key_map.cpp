/*
 * Translates SDL key codes by range arithmetic where both numberings run in sequence, and by
 * switch elsewhere. VirtualKeyOf depends on the order of its tests: with NumLock off the keypad is
 * looked up as movement keys before its digits are considered. ControlCodeOf is a separate,
 * smaller lookup that ignores modifiers. Both are stateless and answer 0 for a key they have no
 * entry for.
 */
#include "kit/sdl/key_map.h"

#include "kit/kit.h"

namespace kit::sdl {

namespace {

namespace vk = kit::key;

// The keypad's keys with NumLock off.
int KeypadMoveOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_0: return vk::insert;
    case SDLK_KP_1: return vk::end;
    case SDLK_KP_2: return vk::down;
    case SDLK_KP_3: return vk::pageDown;
    case SDLK_KP_4: return vk::left;
    case SDLK_KP_5: return vk::clear;
    case SDLK_KP_6: return vk::right;
    case SDLK_KP_7: return vk::home;
    case SDLK_KP_8: return vk::up;
    case SDLK_KP_9: return vk::pageUp;
    case SDLK_KP_PERIOD: return vk::del;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyOf(SDL_Keycode key, Uint16 modifiers) {
  // SDL's letter codes are the lower-case characters, while the result is the capital, whatever
  // Shift says: SDLK_c gives 'A' + 2, which is 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::f1 + (key - SDLK_F1);
  // Must come before the keypad digits below, which do not look at NumLock. SDLK_KP_7 gives home
  // here, but keypad0 + 7 with NumLock on. Keys that are not in the keypad table return 0 and go
  // on to the later tests.
  if ((modifiers & KMOD_NUM) == 0) {
    if (const int move = KeypadMoveOf(key)) return move;
  }
  // SDL numbers the keypad's 0 after its 9.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::keypad0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return vk::backspace;
    case SDLK_TAB: return vk::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::alt;
    case SDLK_PAUSE: return vk::pause;
    case SDLK_ESCAPE: return vk::escape;
    case SDLK_SPACE: return vk::space;
    case SDLK_PAGEUP: return vk::pageUp;
    case SDLK_PAGEDOWN: return vk::pageDown;
    case SDLK_END: return vk::end;
    case SDLK_HOME: return vk::home;
    case SDLK_LEFT: return vk::left;
    case SDLK_UP: return vk::up;
    case SDLK_RIGHT: return vk::right;
    case SDLK_DOWN: return vk::down;
    case SDLK_INSERT: return vk::insert;
    case SDLK_DELETE: return vk::del;
    // Reached only with NumLock on, as is the decimal key below; otherwise KeypadMoveOf has
    // already answered with insert or del.
    case SDLK_KP_0: return vk::keypad0;
    case SDLK_KP_PERIOD: return vk::keypadDecimal;
    default: return 0;
  }
}

int ControlCodeOf(SDL_Keycode key) {
  // The control codes are the keys' own virtual-key codes.
  switch (key) {
    case SDLK_BACKSPACE: return vk::backspace;
    case SDLK_TAB: return vk::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::enter;
    case SDLK_ESCAPE: return vk::escape;
    default: return 0;
  }
}

}  // namespace kit::sdl
