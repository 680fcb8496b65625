// A whole game through the fake kit, typed as a player types: one key or
// character a frame, from the menu to "Ende", compared with the exact bytes
// of the score file it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "end_status.h"
#include "game_fixture.h"
#include "kit/text.h"
#include "shell/main_loop.h"

#ifndef SEVENDOWN_TEST_DATA
#error "SEVENDOWN_TEST_DATA must name tests/data"
#endif

namespace {

using fake::EndStatus;
using fake::ReadBytes;
using game_test::StartedGame;
using kit::Text;

const std::filesystem::path testData = SEVENDOWN_TEST_DATA;

TEST(WholeGame, AllFourteenLevelsThenNameScoreListAndEnde) {
  using namespace kit::key;
  StartedGame g(testData / "before_game.H.score", 1000);
  auto& kit = g.kit;
  auto& game = g.game;
  // The pointer over the button a frame before the press: hover first.
  const auto hoverAndClick = [&](int x, int y) {
    kit.MoveMouse(x, y);
    g.Frame();
    g.ClickAt(x, y);
  };
  g.Frame();
  hoverAndClick(360, 85);  // "Spielen"
  ASSERT_EQ(game.screenState, game::playScreen);
  ASSERT_EQ(game.level, 1);

  g.Perform(u"7");
  g.Press(down);
  g.Perform(u"42");
  g.Perform(u"          ");
  for (int key : {up, up, down, down, left, right, left, right}) g.Press(key);
  g.Perform(u"BA");  // capitals are recorded small
  kit.confirmAnswers = {true};
  g.Press(escape);  // level 5: give up, and accept
  g.Perform(u"goto 7");
  g.Perform(u"dreiköpfiger affe");
  g.Perform(u"490302270");
  g.Perform(u"der beste");
  g.Perform(u"elite");
  g.Perform(u"fibonacci");
  ASSERT_EQ(game.level, 12);
  g.Frame();
  // Read the arrows off the screen, as a player does.
  const auto texts = kit.TextsDrawn();
  const auto arrows = std::find_if(texts.begin(), texts.end(), [](const Text& t) {
    return t.size() == 15 && t.find_first_not_of(u"<^>v") == Text::npos;
  });
  ASSERT_NE(arrows, texts.end());
  for (char16_t arrow : *arrows) g.Press(arrow == u'<' ? left : arrow == u'^' ? up : arrow == u'>' ? right : down);
  g.Perform(u"nichts");
  g.Press(end);
  ASSERT_EQ(game.level, 15);
  g.Frame();  // the "Wow" message, then the name entry
  ASSERT_EQ(game.screenState, game::nameEntryScreen);

  g.Perform(u"Jörg");
  g.Press(enter);
  ASSERT_EQ(game.screenState, game::scoreListScreen);
  g.Frame();
  const auto first = kit.FindText(u"Jörg");
  ASSERT_TRUE(first);
  EXPECT_EQ(kit.FindText(u"1.")->y, first->y);
  const auto level = kit.FindText(u"15");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->y, first->y);

  hoverAndClick(360, 272);  // "Zurück"
  ASSERT_EQ(game.screenState, game::menuScreen);
  kit.confirmAnswers = {true};
  kit.MoveMouse(360, 255);
  g.Frame();
  kit.Click();
  ASSERT_EQ(EndStatus([&] { g.Frame(); }), 0);  // "Ende", and OK

  std::vector<std::pair<Text, bool>> boxes;
  for (const auto& dialog : kit.dialogs) boxes.emplace_back(dialog.text, dialog.warn);
  EXPECT_EQ(boxes, (std::vector<std::pair<Text, bool>>{{u"Wirklich aufgeben?", true},
                                                       {u"Wow, du hast das Spiel durchgespielt!", false},
                                                       {u"Wirklich beenden?", true}}));
  EXPECT_EQ(ReadBytes(kit.FileRoot() / "H.score"), ReadBytes(testData / "after_game.H.score"));
}

}  // namespace
