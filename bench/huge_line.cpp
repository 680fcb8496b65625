// The game with names no one types: a score list whose first name has 100
// million characters, drawn in memory (dummy video driver), frame by frame;
// and the width of 130 million 'W's, past 32 bits in pixels.
//
//   huge_line [characters, 100000000 by default]
// Prints the time of a frame unchanged and drawn whole, and the peak
// resident set; then the same name alone on a frame of its own, measured and
// drawn centred as a shared text and as a view, unchanged.
#include <SDL.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "kit/sdl/sdl_kit.h"
#include "sdl_events.h"
#include "shell/main_loop.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Expose(kit::sdl::SdlKit& kit) {
  kit.HandleEvent(sdlevent::OfWindow(SDL_GetWindowID(kit.Window()), SDL_WINDOWEVENT_EXPOSED));
}

kit::Text Name(long characters) {
  kit::Text name(static_cast<std::size_t>(characters), u'a');
  for (std::size_t i = 0; i < name.size(); ++i) name[i] = static_cast<char16_t>(u'a' + i % 26);
  return name;
}

// The median of frames, in ms.
template <class Frame>
double MedianMs(int frames, Frame frame) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

template <class Before>
double FrameMs(game::Game& game, int frames, Before before) {
  return MedianMs(frames, [&] {
    before();
    game::RunFrame(game);
  });
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  char scratch[] = "/tmp/7down-huge-XXXXXX";
  if (!mkdtemp(scratch) || chdir(scratch) != 0) return 1;
  const long characters = argc > 1 ? std::atol(argv[1]) : 100000000L;

  kit::sdl::SdlKit kit;
  game::Game game(kit);
  const auto timer = game::StartUp(game);
  game.scoreList.front().name = kit::SharedText(Name(characters));
  game.screenState = game::scoreListScreen;
  const double whole = FrameMs(game, 5, [&] { Expose(kit); });
  const double unchanged = FrameMs(game, 15, [] {});
  std::printf("score list, a %ld-character name: %.1f ms a frame unchanged (%.1f frames/s), %.1f ms drawn whole\n",
              characters, unchanged, 1000.0 / unchanged, whole);
  std::printf("peak resident set: %.0f MB (the name itself: %.0f MB)\n", PeakMegabytes(),
              static_cast<double>(characters) * 2 / (1 << 20));
  game.scoreList.front().name = {};

  {
    const kit::SharedText shared(Name(characters));
    const auto alone = [&](const auto& text) {
      return MedianMs(15, [&] {
        kit.Cls();
        kit.DrawTextAt(text, (720.0f - static_cast<float>(kit.MeasureTextWidth(text))) / 2, 100);
        kit.Flip(0);
      });
    };
    const double asShared = alone(shared);
    const double asView = alone(shared.View());
    std::printf("the name alone, unchanged: %.1f us a frame as a shared text, %.1f ms as a view\n", asShared * 1000,
                asView);
  }

  const kit::Text ws(130000000, u'W');
  const auto start = std::chrono::steady_clock::now();
  const int width = kit.MeasureTextWidth(ws);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("130000000 'W': measured %d px in %.1f ms (17 px each: %lld)\n", width, ms, 17LL * 130000000);
  return 0;
}
