// Start-up and the frame loop on the fake kit.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "fake/fake_kit.h"
#include "kit/text.h"
#include "shell/main_loop.h"

namespace {

using fake::FakeKit;
using game::Game;

TEST(StartUp, OpensTheWindowAndSetsTheRestingDrawingState) {
  FakeKit kit;
  Game game(kit);
  auto timer = game::StartUp(game);
  ASSERT_TRUE(timer);
  EXPECT_EQ(kit.windowTitle, u"7Down");
  EXPECT_EQ(kit.windowWidth, 720);
  EXPECT_EQ(kit.windowHeight, 340);
  EXPECT_EQ(game.centreX, 360);
  EXPECT_EQ(game.centreY, 170);
  EXPECT_TRUE(kit.State().alphaBlend);
  EXPECT_EQ(kit.State().paper, (kit::Rgb{255, 255, 255}));
  EXPECT_EQ(kit.State().ink, (kit::Rgb{0, 0, 0}));
  EXPECT_EQ(kit.GetDrawScale().x, 1.0f);
  EXPECT_EQ(kit.GetDrawScale().y, 1.0f);
  EXPECT_EQ(game.screenState, game::menuScreen);
  EXPECT_EQ(game.level, 0);
  // The frame timer ticks every 16 ms.
  const int32_t before = kit.now;
  // kit.now is the fake's own clock, so the wait is measured as a step of that field and not in
  // real time.
  timer->Wait();
  EXPECT_EQ(kit.now - before, 16);
}

TEST(StartUp, ArrowStringHas15ArrowsAndDependsOnTheClockAtStart) {
  std::set<kit::Text> strings;
  for (int32_t clock : {1, 2, 3, 1000, 99999}) {
    FakeKit kit;
    // The clock has to be set before StartUp, which builds the arrow string.
    kit.now = clock;
    Game game(kit);
    game::StartUp(game);
    ASSERT_EQ(game.arrowString.size(), 15u);
    EXPECT_EQ(game.arrowString.find_first_not_of(u"<^>v"), kit::Text::npos) << kit::ToUtf8(game.arrowString);
    strings.insert(game.arrowString);
  }
  // Only two different strings among the five clocks are required, so a chance repeat does not
  // fail the test.
  EXPECT_GT(strings.size(), 1u);
}

TEST(StartUp, FontPathIsWindirFontsArial) {
  struct Case {
    std::optional<kit::Text> windir;
    kit::Text path;
  };
  // The fixed tail "\fonts\Arial.ttf" is appended to windir as it stands. An unset variable counts
  // as an empty prefix, and a path with forward slashes still gets backslashes after it.
  const Case cases[] = {
      {u"C:\\Windows", u"C:\\Windows\\fonts\\Arial.ttf"},
      {std::nullopt, u"\\fonts\\Arial.ttf"},
      {u"/usr/share", u"/usr/share\\fonts\\Arial.ttf"},
  };
  for (const auto& c : cases) {
    FakeKit kit;
    if (c.windir) kit.environment[u"windir"] = *c.windir;
    Game game(kit);
    game::StartUp(game);
    // Comparing the whole list also shows that StartUp asks for a font exactly once.
    EXPECT_EQ(kit.fontRequests, std::vector<kit::Text>{c.path});
  }
}

TEST(StartUp, TheLoadedFontIsUsedAndAMissingOneSelectsTheBuiltInFont) {
  {
    FakeKit kit;
    // windir is not set here, so this is the very path StartUp asks for; with another spelling the
    // font would count as missing.
    kit.loadableFonts = {u"\\fonts\\Arial.ttf"};
    Game game(kit);
    game::StartUp(game);
    EXPECT_NE(kit.State().font, kit::noFont);
  }
  {
    FakeKit kit;
    Game game(kit);
    game::StartUp(game);
    EXPECT_EQ(kit.State().font, kit::noFont);
  }
}

TEST(Frame, SamplesClockAndMouseOnceBeforeTheScreenAndPresents) {
  FakeKit kit;
  Game game(kit);
  game::StartUp(game);
  kit.now = 5000;
  kit.MoveMouse(12, 34);
  kit.Click(2);
  game::RunFrame(game);
  EXPECT_EQ(game.frameTime, 5000);
  EXPECT_EQ(game.mouseX, 12);
  EXPECT_EQ(game.mouseY, 34);
  EXPECT_EQ(game.mouseClicks, 2);
  // The count is 1 after the first RunFrame, so StartUp itself presents nothing.
  EXPECT_EQ(kit.framesPresented, 1);
  // The presses were taken by that frame's sample.
  game::RunFrame(game);
  EXPECT_EQ(game.mouseClicks, 0);
}

TEST(Frame, AnUnknownScreenStateDrawsNothingAndStillPresents) {
  FakeKit kit;
  Game game(kit);
  game::StartUp(game);
  // 7 stands for a state that RunFrame has no screen for. The frame is still cleared and
  // presented, so nothing of an earlier picture remains.
  game.screenState = 7;
  game::RunFrame(game);
  // The clear alone.
  ASSERT_EQ(kit.Frame().size(), 1u);
  EXPECT_TRUE(kit.Frame().StartsWithClear());
  EXPECT_EQ(kit.framesPresented, 1);
}

}  // namespace
