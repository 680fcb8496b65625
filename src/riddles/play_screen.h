#pragma once

#include "shell/game.h"

namespace game {

// One frame of play.
void PlayScreen(Game& game);

}  // namespace game
