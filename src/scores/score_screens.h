// The screens after a game: the score list and the name entry.
#pragma once

#include "game/game.h"

namespace game {

// The ten best rows and "Zurück", one frame.
void ScoreListScreen(Game& game);
// The level reached and the name being typed, one frame.
void NameEntryScreen(Game& game);

}  // namespace game
