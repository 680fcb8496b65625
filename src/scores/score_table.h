#pragma once

#include "shell/game.h"

namespace game {

// Fills scoreList from "H.score", or with ten default rows without one.
void LoadScores(Game& game);
// Writes the ten best rows to "H.score".
void SaveScores(Game& game);

}  // namespace game
