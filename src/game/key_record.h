// An entry of the keystroke history, apart so that the game state can hold
// the history without the code that fills it.
#pragma once

#include "kit/kit.h"

namespace game {

// One recorded key: a one-character token (see PollKeys).
struct KeyRecord {
  kit::Text token;
};

}  // namespace game
