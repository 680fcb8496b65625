// Notify and Confirm as SDL message boxes.
#pragma once

#include <SDL.h>

#include <string>

#include "kit/sdl/sdl_kit.h"

namespace kit::sdl {

struct MessageBoxData : SDL_MessageBoxData {};

inline constexpr int okButton = 1;
inline constexpr int cancelButton = 0;

// Blocks until the box is answered; true only for OK. Where no box can be
// shown the text goes to standard error and the answer is Cancel.
bool ShowBox(const ShowMessageBoxFunction& show, SDL_Window* parent, const std::string& caption,
             const std::string& text, bool warn, bool withCancel);

// Whether an event that came while a box was open is the box's business and
// not the game's: what was pressed or clicked was meant for the box, and the
// focus moving to the box and back is no switch to another program.
bool BelongsToTheBox(const SDL_Event& event);

}  // namespace kit::sdl
