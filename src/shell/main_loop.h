// Program start-up and the frame loop.
#pragma once

#include <memory>

#include "game/game.h"

namespace game {

// The one-time start-up; hands back the frame timer the loop waits on.
std::unique_ptr<kit::Timer> StartUp(Game& game);
// One frame: clear, sample clock and mouse, the current screen, present.
void RunFrame(Game& game);
// Start-up, then frames until the program ends through the kit.
[[noreturn]] void RunGame(kit::Kit& kit);

}  // namespace game
