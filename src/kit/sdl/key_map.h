// SDL's key codes in the numbering the game speaks.
#pragma once

#include <SDL.h>

namespace kit::sdl {

// The Windows virtual-key code of a key, 0 for keys the kit does not report.
// The keypad gives digits only with NumLock on; otherwise its keys are the
// arrows, End, Home and the rest.
int VirtualKeyOf(SDL_Keycode key, Uint16 modifiers);

// The control code a key types (Backspace 8, Tab 9, Enter 13, Escape 27):
// SDL sends no text for them. 0 for other keys.
int ControlCodeOf(SDL_Keycode key);

}  // namespace kit::sdl
