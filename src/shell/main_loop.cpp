/*
 * Sets the game up once, then runs it frame by frame. RunGame holds the one Game, StartUp fills it
 * and hands back the timer, and that timer drives RunFrame. A frame stores clock and mouse in Game
 * and lets the screen chosen by screenState act on them. A screen hands over by changing
 * screenState, which shows from the next frame on.
 */
#include "shell/main_loop.h"

#include <cstdlib>

#include "game/draw.h"
#include "kit/text.h"
#include "riddles/play_screen.h"
#include "scores/score_screens.h"
#include "scores/score_table.h"
#include "shell/menu.h"

namespace game {

std::unique_ptr<kit::Timer> StartUp(Game& game) {
  kit::Kit& kit = game.kit;
  game.scoreList.clear();
  game.keyHistory.clear();
  kit.SetWindowTitle(u"7Down");
  // Comes before the arrow string and LoadScores, whose default rows draw random numbers too.
  kit.SeedRandom(kit.ClockMs());
  game.arrowSymbols = {u"<", u"^", u">", u"v"};
  game.arrowString.clear();
  for (int i = 0; i < 15; ++i) game.arrowString += game.arrowSymbols[kit.RandomInRange(0, 3)];
  game.centreX = game.screenWidth / 2;
  game.centreY = game.screenHeight / 2;
  kit.OpenGraphicsWindow(game.screenWidth, game.screenHeight, 0, 60, 0);
  auto timer = kit.CreateTimer(60);
  kit.SetBlend(kit::blend::alpha);
  kit.SetClsColor(255, 255, 255);
  kit.SetColor(0, 0, 0);
  kit.SetDrawScale(1.0f, 1.0f);
  kit.UseFont(kit.LoadTrueTypeFont(kit.EnvVar(u"windir") + u"\\fonts\\" + u"Arial.ttf", 18, kit::fontStyle::smooth));
  LoadScores(game);
  // Registered only after LoadScores has returned, so a program end during the load does not save
  // a half-filled table.
  kit.AtProgramEnd([&game] { SaveScores(game); });
  return timer;
}

void RunFrame(Game& game) {
  kit::Kit& kit = game.kit;
  kit.Cls();
  // Sampled once: every screen of this frame sees the same instant and the
  // same pointer.
  game.frameTime = kit.ClockMs();
  game.mouseX = kit.MousePosX();
  game.mouseY = kit.MousePosY();
  game.mouseClicks = kit.PendingMouseHits(kit::leftMouseButton);
  switch (game.screenState) {
    case menuScreen: MenuScreen(game); break;
    case playScreen: PlayScreen(game); break;
    case scoreListScreen: ScoreListScreen(game); break;
    case nameEntryScreen: NameEntryScreen(game); break;
    default: break;
  }
  kit.Flip(0);
}

void RunGame(kit::Kit& kit) {
  // The end handler and the frame callback hold references to this object, so it must live until
  // the program ends.
  Game game(kit);
  const auto timer = StartUp(game);
  timer->Run([&game] { RunFrame(game); });
  std::abort();  // a virtual call's [[noreturn]] is not seen by the compiler
}

}  // namespace game
