// The play screen: one 60-second clock for the whole game, the level line,
// the time bar, the swear-word filter, the current level and giving up.
#pragma once

#include "game/game.h"

namespace game {

// One frame of play.
void PlayScreen(Game& game);
// A solved level: pending keyboard and mouse input is thrown away, the
// keystroke history is kept.
void AdvanceLevel(Game& game);
// Escape, or else the window's close request, then "Wirklich aufgeben?";
// true when the player accepts.
bool PlayerGivesUp(Game& game);

}  // namespace game
