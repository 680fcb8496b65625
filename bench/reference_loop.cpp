// The reference for the idle CPU figure: the game's menu, with "Spielen"
// hovered, redrawn and presented every frame with SDL's default renderer
// (OpenGL, on a machine without a GPU a CPU rasteriser), paced as the game
// paces its frames. Runs until it is ended by a signal.
#include "game/game.h"
#include "reference_kit.h"
#include "shell/main_loop.h"

int main() {
  bench::ReferenceKit kit(0, bench::ReferenceKit::Glyphs::cached);
  game::Game game(kit);
  const auto timer = game::StartUp(game);
  kit.MoveMouse(game.centreX, static_cast<int>(game.screenHeight * 0.25f));
  for (;;) {
    game::RunFrame(game);
    timer->Wait();
  }
}
