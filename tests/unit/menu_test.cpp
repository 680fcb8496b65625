// The main menu through the real frame routine on the fake kit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "end_status.h"
#include "game_fixture.h"
#include "kit/text.h"
#include "scores/score_table.h"
#include "shell/main_loop.h"

namespace {

using fake::EndStatus;
using game::Game;
using game_test::StartedGame;
using kit::Text;

TEST(MainMenu, ShowsItsThreeButtonsOneAboveTheOther) {
  StartedGame m;
  m.Frame();
  EXPECT_EQ(m.kit.TextsDrawn(), (std::vector<Text>{u"Spielen", u"Highscore", u"Ende"}));
  // Labels centred on (360, 85), (360, 170) and (360, 255).
  const struct {
    Text label;
    // Half the text's size is taken off the centre: "Spielen" is 56 pixels wide and 16 high, so
    // 360 - 28 is 332 and 85 - 8 is 77.
    float left, top;
  } labels[] = {{u"Spielen", 332, 77}, {u"Highscore", 324, 162}, {u"Ende", 344, 247}};
  for (const auto& l : labels) {
    const auto call = m.kit.FindText(l.label);
    ASSERT_TRUE(call) << kit::ToUtf8(l.label);
    EXPECT_EQ(call->x, l.left) << kit::ToUtf8(l.label);
    EXPECT_EQ(call->y, l.top) << kit::ToUtf8(l.label);
  }
  // Not hovered: one outline each, 256 x 32.
  std::vector<std::pair<float, float>> tops;
  for (const auto& line : m.kit.LinesDrawn())
    if (line.y1 == line.y2 && line.x1 == 232) tops.push_back({line.y1, line.x2});
  // The filter keeps horizontal lines that start at 232, which is 360 - 128, and end at 488. Their
  // heights are the button centres less 16, so 85 gives 69. A second outline around a button would
  // add entries here.
  EXPECT_EQ(tops, (std::vector<std::pair<float, float>>{{69, 488}, {154, 488}, {239, 488}}));
}

TEST(MainMenu, EachButtonLeadsToItsScreen) {
  struct Case {
    const char* label;
    int y;
    int32_t screen;
    int32_t level;
    int32_t gameStartTime;
  };
  const Case cases[] = {
      {"Spielen", 85, game::playScreen, 1, 4321},
      {"Highscore", 170, game::scoreListScreen, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    StartedGame m;
    // Any time other than 0 will do: it tells a start time taken from the clock apart from one
    // never set, as in the Highscore row.
    m.kit.now = 4321;
    m.ClickAt(360, c.y);
    EXPECT_EQ(m.game.screenState, c.screen);
    EXPECT_EQ(m.game.level, c.level);
    EXPECT_EQ(m.game.gameStartTime, c.gameStartTime);
    EXPECT_TRUE(m.kit.dialogs.empty());
    // The frame of the click still shows the whole menu.
    EXPECT_EQ(m.kit.TextsDrawn(), (std::vector<Text>{u"Spielen", u"Highscore", u"Ende"}));
  }
}

TEST(MainMenu, SpielenAfterAGameStartsAtLevelOneFromThisFrameAndKeepsTheRest) {
  StartedGame m;
  m.game.level = 9;
  m.game.gameStartTime = 100;
  m.game.playerName = u"Ann";
  // This entry and the typed q below are input from before the click. Starting a game resets the
  // level and the start time but clears neither the history nor the queue.
  m.game.keyHistory.push_front({u"x"});
  m.kit.Type(u"q");
  m.kit.now = 70000;
  m.ClickAt(300, 90);
  EXPECT_EQ(m.game.screenState, game::playScreen);
  EXPECT_EQ(m.game.level, 1);
  EXPECT_EQ(m.game.gameStartTime, 70000);
  EXPECT_EQ(m.game.playerName, u"Ann");
  ASSERT_EQ(m.game.keyHistory.size(), 1u);
  EXPECT_EQ(m.kit.TypedQueueSize(), 1u);
}

TEST(MainMenu, HighscoreSortsTheTableWhateverItsOrderWas) {
  StartedGame m;
  // Only the ten rows below may be in the table, or the letters would not spell out the whole
  // order.
  m.game.scoreList.clear();
  const struct {
    char16_t name;
    int32_t level;
  } added[] = {{u'a', 3},  {u'b', -1}, {u'c', 9}, {u'd', 3}, {u'e', 0},
               {u'f', 12}, {u'g', 7},  {u'h', 3}, {u'i', 5}, {u'j', 2}};
  for (const auto& row : added) game::AddScore(m.game, Text(1, row.name), row.level);
  m.ClickAt(360, 170);
  Text order;
  // The levels run 12, 9, 7, 5, 3, 3, 3, 2, 0, -1. a, d and h share level 3 and were added in that
  // order, so they come out as h, d, a.
  for (const auto& row : m.game.scoreList) order += row.name;
  // Of the three at level 3 the one added last ranks first.
  EXPECT_EQ(order, u"fcgihdajeb");
}

TEST(MainMenu, EndeAsksAndCancelChangesNothing) {
  StartedGame m;
  m.game.level = 5;
  // Taken before the click so that a cancelled end can be shown to leave the table's size alone.
  const auto rows = m.game.scoreList.size();
  m.kit.confirmAnswers = {false};
  m.ClickAt(360, 255);
  ASSERT_EQ(m.kit.dialogs.size(), 1u);
  EXPECT_EQ(m.kit.dialogs[0].kind, fake::Dialog::Kind::confirm);
  EXPECT_EQ(m.kit.dialogs[0].text, u"Wirklich beenden?");
  EXPECT_TRUE(m.kit.dialogs[0].warn);
  EXPECT_EQ(m.kit.windowTitle, u"7Down");  // the box's caption
  EXPECT_EQ(m.game.screenState, game::menuScreen);
  EXPECT_EQ(m.game.level, 5);
  EXPECT_EQ(m.game.scoreList.size(), rows);
  EXPECT_FALSE(std::filesystem::exists(m.kit.FileRoot() / "H.score"));
  // The next frame is the menu again, with no question.
  m.Frame();
  EXPECT_EQ(m.kit.TextsDrawn(), (std::vector<Text>{u"Spielen", u"Highscore", u"Ende"}));
  EXPECT_EQ(m.kit.dialogs.size(), 1u);
}

TEST(MainMenu, EndeWithOkEndsWithStatusZeroAndWritesTheScoreFile) {
  StartedGame m;  // no game played in this run
  m.kit.confirmAnswers = {true};
  // The end arrives in the middle of the click's frame, so the click has to run inside EndStatus.
  EXPECT_EQ(EndStatus([&] { m.ClickAt(360, 255); }), 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(m.kit.FileRoot() / "H.score"));
  // What was written is the table: it loads back as the same ten rows.
  Game next(m.kit);
  game::LoadScores(next);
  // Needs exactly ten rows before the loop may use 9 - i as an index.
  ASSERT_EQ(next.scoreList.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    // Loading turns the order round: the row at index 0 when written comes back at index 9.
    EXPECT_EQ(next.scoreList[9 - i].name, m.game.scoreList[i].name);
    EXPECT_EQ(next.scoreList[9 - i].level, m.game.scoreList[i].level);
  }
}

TEST(MainMenu, PressesOutsideTheButtonsAndTheCloseButtonDoNothing) {
  StartedGame m;
  // Made before the clicks, so it is pending during both of their frames.
  m.kit.RequestClose();
  // Level with the first button but left of its edge at 232; the next press is within its width
  // but above its top at 69.
  m.ClickAt(100, 85);
  m.ClickAt(360, 30);
  EXPECT_EQ(m.game.screenState, game::menuScreen);
  EXPECT_EQ(m.game.level, 0);
  EXPECT_TRUE(m.kit.dialogs.empty());
  // The request waits for the play screen.
  EXPECT_TRUE(m.kit.TakeCloseRequest());
}

}  // namespace
