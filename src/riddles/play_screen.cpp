#include "riddles/play_screen.h"

namespace game {

void PlayScreen(Game&) {}

}  // namespace game
