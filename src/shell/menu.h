// The main menu, the screen the game starts on.
#pragma once

#include "game/game.h"

namespace game {

// The main menu, one frame: "Spielen", "Highscore", "Ende".
void MenuScreen(Game& game);

}  // namespace game
