#include "scores/score_table.h"

namespace game {

void LoadScores(Game&) {}
void SaveScores(Game&) {}

}  // namespace game
