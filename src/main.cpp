#include "kit/sdl/sdl_kit.h"
#include "shell/main_loop.h"

int main() {
  kit::sdl::SdlKit kit;
  game::RunGame(kit);
}
