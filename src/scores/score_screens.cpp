#include "scores/score_screens.h"

namespace game {

void ScoreListScreen(Game&) {}
void NameEntryScreen(Game&) {}

}  // namespace game
