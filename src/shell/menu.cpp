#include "shell/menu.h"

#include "game/draw.h"
#include "scores/score_table.h"

namespace game {

void MenuScreen(Game& game) {
  kit::Kit& kit = game.kit;
  const auto height = static_cast<float>(game.screenHeight);
  // All three are drawn and tested every frame, also after one was clicked.
  if (Button(game, u"Spielen", game.centreX, static_cast<int>(height * 0.25f), 256, 32)) {
    game.gameStartTime = game.frameTime;
    game.level = 1;
    game.screenState = playScreen;
  }
  if (Button(game, u"Highscore", game.centreX, game.centreY, 256, 32)) {
    SortScores(game);
    game.screenState = scoreListScreen;
  }
  if (Button(game, u"Ende", game.centreX, static_cast<int>(height * 0.75f), 256, 32)) {
    if (kit.Confirm(u"Wirklich beenden?", true)) kit.TerminateProgram();
  }
}

}  // namespace game
