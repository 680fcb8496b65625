// The frame wait in the browser, which delivers events only while the
// program is not running. Between frames the wait returns to the page,
// whose timer calls the next frame: no stack to keep. A box's wait, which
// the game's frame stands still for, gives the tab back with ASYNCIFY (the
// stack unwound up to the deadline).
#include <emscripten/eventloop.h>

#include <utility>

#include "kit/platform.h"
#include "kit/platforms/web/bridge.h"
#include "kit/sdl/window_system.h"

namespace kit::sdl {
namespace {

// The game's loop, once it runs: the page's timer calls into it.
FrameTicks* ticks = nullptr;
std::function<void()> frame;

// As Timer::Wait ends and the next one starts: every frame that is due,
// then the page's timer armed for the next tick.
void Turn() {
  while (ticks->Due()) frame();
  const std::uint64_t deadlineNs = ticks->NextTick();
  const std::uint64_t now = ticks->Looked();
  const unsigned ms = deadlineNs > now ? static_cast<unsigned>((deadlineNs - now + 999999u) / 1000000u) : 0u;
  SevenDownNextFrame(ms, static_cast<double>(deadlineNs) / 1e6);
}

}  // namespace

// No state of its own. SDL would also hand the tab back at every present, a
// zero timer the browser clamps to 4 ms in the middle of each frame; the
// page gives the tab back only between frames and in a box's wait.
struct FrameWait::State {};

FrameWait::FrameWait(SDL_Window*) { SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0"); }

FrameWait::~FrameWait() = default;

bool FrameWait::Sleep(std::uint64_t deadlineNs) {
  const std::uint64_t now = MonotonicNs();
  const unsigned ms = deadlineNs > now ? static_cast<unsigned>((deadlineNs - now + 999999u) / 1000000u) : 0u;
  if (!EndSignalReceived()) SevenDownSleepUnlessWoken(ms, static_cast<double>(deadlineNs) / 1e6);
  // Whatever the browser had for the page came meanwhile.
  return true;
}

// Not exit_with_live_runtime: the runtime is kept alive only while a wait
// is away, so that the game's exit still ends it (the page hears onExit).
void RunFrames(FrameTicks& loopTicks, std::function<void()> loopFrame) {
  ticks = &loopTicks;
  frame = std::move(loopFrame);
  frame();
  Turn();
  emscripten_unwind_to_js_event_loop();
}

}  // namespace kit::sdl

void SevenDownFrame() {
  kit::sdl::ticks->Woken();
  kit::sdl::Turn();
}
