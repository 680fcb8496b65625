// Level 5 drawn whole in the browser, frame after frame, as frame_bench's
// repaint/level5 draws it natively: the game on the SDL kit, the level's
// clock held at 10 s, each frame after an expose. Built twice, with and
// without ASYNCIFY (its instrumentation is all that differs), so
// scripts/bench-web-asyncify.sh can set the two side by side.
//
// Prints one line per round: µs per frame, and of it the time in SDL's copy
// into the canvas and the time waited in yields to the browser (both timed
// by web_frame_bench.post.js), and the yields per frame. Options in the
// page's address:
//   sdl_yield=0  SDL's yield at every present off (it yields only where
//                built with ASYNCIFY): the instrumentation alone;
//   per_timer=1  one frame per zero timer, handing the tab back between
//                frames as a page without ASYNCIFY has to.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/game.h"
#include "kit/sdl/sdl_kit.h"
#include "sdl_events.h"
#include "shell/main_loop.h"

namespace {

constexpr int warmUpFrames = 200;
constexpr int rounds = 9;
constexpr int framesPerRound = 300;

struct PageTimes {
  double copyMs = 0;
  double yieldMs = 0;
  double yields = 0;
};

PageTimes Page() {
  return {EM_ASM_DOUBLE({ return Module["sevenDownCopyMs"]; }), EM_ASM_DOUBLE({ return Module["sevenDownYieldMs"]; }),
          EM_ASM_DOUBLE({ return Module["sevenDownYields"]; })};
}

bool SdlYieldOff() {
  return EM_ASM_INT({ return location.search.indexOf("sdl_yield=0") >= 0; }) != 0;
}

bool FramePerTimer() {
  return EM_ASM_INT({ return location.search.indexOf("per_timer=1") >= 0; }) != 0;
}

struct Bench {
  Bench() : game(kit), timer(game::StartUp(game)), window(SDL_GetWindowID(kit.Window())) {
    game.keyHistory.clear();
    game.screenState = game::playScreen;
    game.level = 5;
    game.playerName = u"Jörg";
    kit.HandleEvent(sdlevent::Motion(window, {0, 0}));
  }

  // One frame, and the figures at a round's edges; false after the last.
  bool Step() {
    const int inRound = frame - warmUpFrames;
    if (inRound >= 0 && inRound % framesPerRound == 0) {
      if (inRound > 0) Report();
      if (inRound == rounds * framesPerRound) return false;
      before = Page();
      started = emscripten_get_now();
    }
    game.gameStartTime = kit.ClockMs() - 10000;
    kit.HandleEvent(sdlevent::OfWindow(window, SDL_WINDOWEVENT_EXPOSED));
    game::RunFrame(game);
    ++frame;
    return true;
  }

  void Report() {
    const double us = (emscripten_get_now() - started) * 1000 / framesPerRound;
    const PageTimes after = Page();
    std::printf("round\t%.1f\t%.1f\t%.1f\t%.2f\n", us, (after.copyMs - before.copyMs) * 1000 / framesPerRound,
                (after.yieldMs - before.yieldMs) * 1000 / framesPerRound,
                (after.yields - before.yields) / framesPerRound);
  }

  // The game really drew: level 5 is still on, its frame not blank.
  void Finish() {
    const std::vector<std::uint32_t> pixels = kit.ReadFrame();
    const long ink = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFF; });
    std::printf("level\t%d\nink_pixels\t%ld\ndone\n", game.level, ink);
    std::fflush(stdout);
  }

  kit::sdl::SdlKit kit;
  game::Game game;
  std::unique_ptr<kit::Timer> timer;
  Uint32 window;
  int frame = 0;
  PageTimes before;
  double started = 0;
};

void NextFrame(void* bench) {
  auto& b = *static_cast<Bench*>(bench);
  if (b.Step()) {
    emscripten_async_call(NextFrame, bench, 0);
    return;
  }
  b.Finish();
  std::exit(0);
}

}  // namespace

int main() {
  if (SdlYieldOff()) SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // Kept to the end: the timers' frames outlive main.
  static Bench bench;
  if (FramePerTimer()) {
    emscripten_async_call(NextFrame, &bench, 0);
    return 0;
  }
  while (bench.Step()) {
  }
  bench.Finish();
  return 0;
}
