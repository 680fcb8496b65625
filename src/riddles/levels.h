// The fourteen riddles.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace game {

inline constexpr int32_t levelCount = 14;

// One play frame of the current level (1 to levelCount): its texts and its
// hints; true when it is solved this frame. The riddle solved by giving up
// asks through playerGivesUp, so the play screen keeps the question.
bool LevelStep(Game& game, bool (*playerGivesUp)(Game&));

}  // namespace game
