// The frame timer, the clock and how the process ends.
#include <cstdlib>
#include <iostream>

#include "kit/sdl/box_window.h"
#include "sdl_test_support.h"

namespace sdltest {
namespace {

using Frames = WindowTest;

TEST_F(Frames, WaitHandlesTheEventsThatCameMeanwhile) {
  auto timer = kit.CreateTimer(60);
  PushKey(SDLK_a);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  timer->Wait();
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
  EXPECT_EQ(kit.PendingKeyHits('A'), 1);
  EXPECT_TRUE(kit.TakeCloseRequest());
}

TEST_F(Frames, TicksMissedByALongFrameAreNotMadeUp) {
  auto timer = kit.CreateTimer(60);
  timer->Wait();
  SDL_Delay(120);  // seven ticks' worth
  timer->Wait();   // a tick has come: no wait
  const Uint64 before = SDL_GetTicks64();
  timer->Wait();  // the next one is a whole period away, not overdue
  EXPECT_GE(SDL_GetTicks64() - before, 12u);
}

TEST_F(Frames, TheClockCountsMilliseconds) {
  const int32_t start = kit.ClockMs();
  SDL_Delay(30);
  EXPECT_GE(kit.ClockMs() - start, 30);
}

// The real process end, in a child process each.
class ProgramEnd : public WindowTest {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProgramEnd, AKitErrorRunsTheHandlersOnceAndEndsWith255) {
  EXPECT_EXIT(
      {
        WindowTest::SetUp();
        // Each error's box is closed as soon as it is open.
        kit.SetBoxHook([](kit::sdl::BoxWindow& box) { Push(sdlevent::OfWindow(box.Id(), SDL_WINDOWEVENT_CLOSE)); });
        kit.AtProgramEnd([] { std::cerr << "first handler" << std::endl; });
        kit.AtProgramEnd([this] {
          std::cerr << "last handler" << std::endl;
          kit.Fail(kit::writeError);  // runs the rest, never this one again
        });
        kit.Fail(kit::readError);
      },
      ::testing::ExitedWithCode(255),
      "Error reading from stream\nlast handler\nError writing to stream\nfirst handler\n");
}

TEST_F(ProgramEnd, TerminateProgramEndsWithZero) {
  EXPECT_EXIT(
      {
        WindowTest::SetUp();
        kit.AtProgramEnd([] { std::cerr << "saved" << std::endl; });
        kit.TerminateProgram();
      },
      ::testing::ExitedWithCode(0), "saved");
}

TEST(SdlStart, WithoutAVideoDriverSaysWhyAndEndsWithOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
        kit::sdl::SdlKit kit;
      },
      ::testing::ExitedWithCode(1), "^7down: cannot start SDL: .*nosuchdriver");
}

}  // namespace
}  // namespace sdltest
