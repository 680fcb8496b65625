// The fourteen riddles.
#pragma once

#include <cstdint>

#include "game/game.h"

namespace game {

inline constexpr int32_t levelCount = 14;

// One play frame of the current level (1 to levelCount): its texts, its
// hints, and AdvanceLevel once it is solved.
void LevelStep(Game& game);

}  // namespace game
