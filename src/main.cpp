// The program players run: the game on the SDL back end.
#include "kit/platform.h"
#include "kit/sdl/sdl_kit.h"
#include "shell/main_loop.h"

int main() {
  kit::FillClosedStandardStreams();
  kit::sdl::SdlKit kit;
  game::RunGame(kit);
}
