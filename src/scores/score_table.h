// The score table: new rows, its order, and "H.score" read and written.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace game {

// A new row at the front of scoreList: it ranks first among equal levels.
void AddScore(Game& game, Text name, int32_t level);
// Table order: highest level first, rows of equal level keep their order.
void SortScores(Game& game);
// Fills scoreList from "H.score", or with ten default rows without one.
// Does not sort: the rows stand in the reverse of their file order.
void LoadScores(Game& game);
// Sorts, then writes the ten best rows to "H.score": of the file as it is
// now with the rows added in this run, or of scoreList when the file is
// missing or damaged by then.
void SaveScores(Game& game);

}  // namespace game
