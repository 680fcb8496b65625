// The play screen through the real frame: the clock, the time bar, giving
// up, the swear-word filter and the end of a game.
#include "riddles/play_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "end_status.h"
#include "game_fixture.h"
#include "score_bytes.h"

namespace {

using namespace game_test;
using fake::EndStatus;

// The clock as the kit's wraps: milliseconds since boot cut to 32 bits.
int32_t ClockAfter(int32_t start, int32_t elapsedMs) {
  // The sum is made in uint32_t, where wrapping is defined; the same sum in int32_t would
  // overflow, which is undefined. From INT32_MAX - 999, 60000 ms later the clock reads
  // -2147424648.
  return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(elapsedMs));
}

// The bar's right end is 720 * (1 - elapsed / 60000): 16 ms take 0.192 off and leave 719.808. It
// is not held at zero, so a frame that comes late, at 61500 ms, draws it to -18.
TEST(PlayClock, SixtySecondsEndTheGameAndTheBarShrinksToNothing) {
  struct Case {
    int32_t startMs;
    int32_t elapsedMs;
    bool timesOut;
    float barEnd;
  };
  // Started a second before the clock passes 2^31 (24.8 days after boot),
  // the game is timed as any other.
  constexpr int32_t beforeTheTurn = INT32_MAX - 999;
  const Case cases[] = {
      {0, 0, false, 720.0f},
      {0, 16, false, 719.808f},
      {0, 30000, false, 360.0f},
      {0, 59999, false, 0.012f},
      {0, 60000, true, 0.0f},
      {0, 61500, true, -18.0f},
      {beforeTheTurn, 30000, false, 360.0f},
      {beforeTheTurn, 59999, false, 0.012f},
      {beforeTheTurn, 60000, true, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elapsedMs << " ms from " << c.startMs);
    StartedGame play({}, c.startMs);
    play.StartGame(3);
    // The clock is set from the case's own start rather than moved on from its present value, so
    // elapsedMs is exact whatever starting the game did to it. One millisecond decides between the
    // 59999 and 60000 rows.
    play.kit.now = ClockAfter(c.startMs, c.elapsedMs);
    play.Frame();
    EXPECT_EQ(play.DialogTexts(), c.timesOut ? std::vector<Text>{timeOutMessage} : std::vector<Text>{});
    ExpectIconsOfPlay(play.kit);
    EXPECT_EQ(play.game.screenState, c.timesOut ? game::nameEntryScreen : game::playScreen);
    EXPECT_EQ(play.game.level, 3);
    // The frame of the time-out is drawn in full.
    EXPECT_TRUE(play.kit.FindText(u"Level: 3"));
    EXPECT_TRUE(play.kit.FindText(u"Nun da du warm bist, können wir loslegen!"));

    const auto lines = play.kit.LinesDrawn();
    // The bar must be the only line of the frame. This has to be an ASSERT, as the next statement
    // reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    const auto& bar = lines[0];
    EXPECT_EQ(bar.x1, 0.0f);
    EXPECT_EQ(bar.y1, 340.0f);
    EXPECT_FLOAT_EQ(bar.x2, c.barEnd);
    EXPECT_EQ(bar.y2, 340.0f);
    EXPECT_TRUE(bar.drawLastPixel);
    EXPECT_EQ(bar.width, 4.0f);
    EXPECT_EQ(bar.ink, (kit::Rgb{0, 0, 0}));
    EXPECT_EQ(bar.scale.x, 1.0f);
    // The line drawn kept width 4 while the state is at 1 again, so the width is put back after
    // the bar and later lines do not come out thick.
    EXPECT_EQ(play.kit.State().lineWidth, 1.0f);
  }
}

TEST(PlayClock, TheLevelLineShowsFromLevelTwoOnAtTwiceTheSize) {
  for (int32_t level : {1, 2, 9, 14}) {
    SCOPED_TRACE(level);
    StartedGame play;
    play.StartGame(level);
    play.Frame();
    const auto line = play.kit.FindText(u"Level: " + kit::IntToText(level));
    // Level 1 must show no level line at all; the loop then goes on to the next level, as there is
    // nothing to measure.
    ASSERT_EQ(line.has_value(), level > 1);
    if (!line) continue;
    EXPECT_EQ(line->scale.x, 2.0f);
    EXPECT_EQ(line->ink, (kit::Rgb{0, 0, 0}));
    // Centred on (360, 68): the fake's line box is 8 per character by 16.
    EXPECT_EQ(line->y, 52.0f);
    // At scale 2 a character is 16 wide, so half the line is 8 per character: "Level: 2" has 8
    // characters and starts at 296, "Level: 14" has 9 and starts at 288.
    EXPECT_EQ(line->x, 360.0f - 8.0f * static_cast<float>(line->text.size()));
  }
}

TEST(PlayClock, OneClockRunsAcrossAllLevels) {
  StartedGame play;
  play.StartGame();
  const int32_t start = play.kit.now;
  // Both later times are counted from the saved start. Level 2 begins at about 50 seconds, so a
  // clock restarted by the new level would have run only some 10 seconds at the 60000 mark and no
  // message would come.
  play.kit.now = start + 50000;
  play.Perform(u"7↓");
  ASSERT_EQ(play.game.level, 2);
  play.kit.now = start + 59999;
  play.Frame();
  EXPECT_TRUE(play.kit.dialogs.empty());
  play.kit.now = start + 60000;
  play.Frame();
  EXPECT_EQ(play.DialogTexts(), std::vector<Text>{timeOutMessage});
  EXPECT_EQ(play.game.screenState, game::nameEntryScreen);
  EXPECT_EQ(play.game.level, 2);
}

TEST(PlayClock, TheTimeOutFrameStillAsksAPendingGiveUp) {
  // Either answer leads to name entry; on level 5 the question is the
  // level's own, and accepting it still raises the level.
  struct Case {
    int32_t level;
    bool accept;
    int32_t score;
  };
  const Case cases[] = {{3, true, 3}, {3, false, 3}, {5, true, 6}, {5, false, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.accept ? " accept" : " decline"));
    StartedGame play;
    // One answer is queued, for the one question expected; the time-out message takes none.
    play.kit.confirmAnswers = {c.accept};
    play.StartGame(c.level);
    play.kit.now += 60000;
    play.kit.RequestClose();
    play.Frame();
    // The order matters: the clock is looked at first, and running out does not cut the frame
    // short before the close request is read.
    EXPECT_EQ(play.DialogTexts(), (std::vector<Text>{timeOutMessage, giveUpQuestion}));
    ExpectIconsOfPlay(play.kit);
    EXPECT_EQ(play.game.screenState, game::nameEntryScreen);
    EXPECT_EQ(play.game.level, c.score);
  }
}

TEST(PlayEnd, AfterTheLastLevelTheNextFrameCongratulatesAndEndsTheGame) {
  struct Case {
    int32_t lastFrameElapsedMs;  // when level 15's first frame comes
    std::vector<Text> dialogs;
  };
  const Case cases[] = {
      {59999, {wowMessage}},
      {60000, {timeOutMessage, wowMessage}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastFrameElapsedMs);
    StartedGame play;
    play.StartGame(14);
    // The start is moved back so that the game has run lastFrameElapsedMs when the clock is 16 ms
    // further on. The frame that solves level 14 thus still falls inside the minute, and only the
    // one after it can reach 60000.
    play.game.gameStartTime = play.kit.now + 16 - c.lastFrameElapsedMs;
    play.Perform(u"⇲");
    ASSERT_EQ(play.game.level, 15);
    // Solving level 14 only raises the level. The game's end is noticed by the next frame, which
    // is why the clock can still run out in between and put its message before the congratulation.
    EXPECT_EQ(play.game.screenState, game::playScreen);
    EXPECT_TRUE(play.kit.dialogs.empty());

    play.kit.Type(u"abc");
    play.Frame();
    EXPECT_EQ(play.DialogTexts(), c.dialogs);
    ExpectIconsOfPlay(play.kit);
    EXPECT_EQ(play.game.screenState, game::nameEntryScreen);
    EXPECT_EQ(play.game.level, 15);
    EXPECT_TRUE(play.kit.FindText(u"Level: 15"));
    EXPECT_EQ(play.kit.TypedQueueSize(), 0u) << "nothing typed in play reaches the name entry";
  }
}

TEST(PlayLevels, AdvanceLevelDropsPendingInputButKeepsTheHistory) {
  StartedGame play;
  play.StartGame(4);
  play.Perform(u"ab");
  play.kit.Type(u"xyz");
  play.kit.Press(kit::key::up);
  play.kit.Press(kit::key::escape);
  play.kit.Click();
  // Called directly, with no frame in between, so that whatever is gone afterwards was dropped by
  // this call and not read by a screen.
  game::AdvanceLevel(play.game);
  EXPECT_EQ(play.game.level, 5);
  EXPECT_EQ(play.kit.TypedQueueSize(), 0u);
  EXPECT_EQ(play.kit.PendingKeyHits(kit::key::up), 0);
  EXPECT_EQ(play.kit.PendingKeyHits(kit::key::escape), 0);
  EXPECT_EQ(play.kit.PendingMouseHits(kit::leftMouseButton), 0);
  // "ab" had already been taken by frames of its own, so it is history and stays, while "xyz" was
  // still queued and is lost.
  EXPECT_EQ(play.Tokens(), u"ab");
}

TEST(PlayLevels, CharactersTypedAfterTheSolvingOneNeverReachTheNextLevel) {
  StartedGame play;
  play.StartGame(2);
  play.kit.Type(u"42goto 7");  // faster than one a frame
  // Each frame takes one character: the first gets "4", the second "2", which solves level 2. The
  // six characters of "goto 7" are still queued at that moment and must be dropped with the
  // advance.
  play.Frame();
  play.Frame();
  EXPECT_EQ(play.game.level, 3);
  EXPECT_EQ(play.kit.TypedQueueSize(), 0u);
  play.Frame();
  EXPECT_TRUE(play.game.keyHistory.empty());
}

TEST(PlayLevels, TokensOfAnEarlierGameCount) {
  StartedGame play;
  play.StartGame();
  play.Perform(u"7");
  // Lets the clock run out, which ends the first game with "7" entered but level 1 unsolved. The
  // second game then needs only the arrow, because starting a game does not empty the history.
  play.kit.now += 60000;
  play.Frame();
  ASSERT_EQ(play.game.screenState, game::nameEntryScreen);
  play.StartGame();
  play.Perform(u"↓");
  EXPECT_EQ(play.game.level, 2);
}

TEST(PlayGiveUp, EscapeOrTheCloseButtonAsksAndOnlyAcceptingEndsTheGame) {
  struct Case {
    Text input;  // all in one frame
    std::deque<bool> answers;
    // Counted apart from the answers, since a question may be put off to a later frame: Escape
    // with a close request asks once now and once more later, but two presses of Escape are taken
    // together and ask once.
    int questionsInFirstFrame;
    int32_t screenState;
  };
  const Case cases[] = {
      {u"⎋", {true}, 1, game::nameEntryScreen},
      {u"⎋", {false}, 1, game::playScreen},
      {u"☒", {true}, 1, game::nameEntryScreen},
      {u"☒", {false}, 1, game::playScreen},
      {u"⎋⎋", {false}, 1, game::playScreen},
      // Escape first; the close request is not taken and asks next frame.
      {u"⎋☒", {true}, 1, game::nameEntryScreen},
      {u"⎋☒", {false, false}, 1, game::playScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::ToUtf8(c.input));
    StartedGame play;
    play.kit.confirmAnswers = c.answers;
    play.StartGame(3);
    // Input only queues, unlike Perform, so everything in the case is pending when the single
    // frame below runs.
    for (char16_t input : c.input) play.Input(input);
    play.kit.Type(u"abc");
    play.Frame();
    EXPECT_EQ(play.DialogTexts(), std::vector<Text>(c.questionsInFirstFrame, giveUpQuestion));
    EXPECT_EQ(play.game.screenState, c.screenState);
    EXPECT_EQ(play.game.level, 3);
    const bool endedGame = c.screenState == game::nameEntryScreen;
    // The frame takes "a" and leaves two characters when play goes on; ending the game empties the
    // queue.
    EXPECT_EQ(play.kit.TypedQueueSize(), endedGame ? 0u : 2u);
    if (endedGame) continue;
    play.Perform(u"bc");
    // The count now covers all frames so far and must equal the answers given: for Escape with a
    // declined close request that is two, for a double Escape still one.
    EXPECT_EQ(play.DialogTexts(), std::vector<Text>(c.answers.size(), giveUpQuestion));
    EXPECT_EQ(play.game.screenState, game::playScreen);
    EXPECT_TRUE(play.kit.FindText(u"Nun da du warm bist, können wir loslegen!"));
    ExpectIconsOfPlay(play.kit);
  }
}

TEST(PlayGiveUp, TheClockRunsOnWhileTheQuestionIsOpen) {
  StartedGame play;
  play.StartGame(3);
  // The hook moves the clock while the dialog is up, as a player who thinks for a minute would.
  play.kit.onDialog = [&play](const Dialog&) { play.kit.now += 60000; };
  play.kit.confirmAnswers = {false};
  play.Perform(u"⎋");
  // The clock was looked at before the question in this frame, so the minute that passed during it
  // is first seen by the next frame.
  EXPECT_EQ(play.game.screenState, game::playScreen);
  play.kit.onDialog = nullptr;
  play.Frame();
  EXPECT_EQ(play.DialogTexts(), (std::vector<Text>{giveUpQuestion, timeOutMessage}));
  EXPECT_EQ(play.game.screenState, game::nameEntryScreen);
}

TEST(PlayGiveUp, KeysPressedOnTheMenuReachTheFirstFrameOfTheGame) {
  StartedGame play;
  play.kit.Press(kit::key::escape);
  play.kit.Press(kit::key::up);
  play.Frame();
  play.kit.MoveMouse(360, 85);  // "Spielen"
  play.Frame();
  play.kit.Click();
  // This frame only switches to the play screen. The Escape from the menu is still pending, so no
  // question has come yet; it is asked in the next frame, and the arrow key pressed with it
  // becomes the token U.
  play.Frame();
  ASSERT_EQ(play.game.screenState, game::playScreen);
  ASSERT_TRUE(play.kit.dialogs.empty());
  play.kit.confirmAnswers = {false};
  play.Frame();
  EXPECT_EQ(play.DialogTexts(), std::vector<Text>{giveUpQuestion});
  EXPECT_EQ(play.Tokens(), u"U");
}

TEST(PlayFilter, ASwearWordEndsTheProgramAsItsLastLetterArrivesAndSavesTheTable) {
  const Text message = u"(ò.ó)\nSolange du fluchst, möchte ich nicht mit dir spielen.\nGuten Tag!";
  struct Case {
    int32_t level;
    Text typed;
    // The count is the letter that completes the word, not the length typed: "dummy" ends the
    // program at its fourth letter, before the "y" is ever typed. Case is ignored, umlauts are
    // not, and a space breaks the word.
    std::size_t framesBeforeTheEnd;  // 0: never ends
  };
  const Case cases[] = {
      {1, u"dummy", 4}, {4, u"DUMM", 4},  {1, u"fuck", 4}, {7, u"Scheisse", 8}, {1, u"blöd", 4},
      {1, u"BLÖD", 4},  {13, u"dOOf", 4}, {1, u"blod", 0}, {1, u"dum m", 0},    {1, u"doo f", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::ToUtf8(c.typed));
    StartedGame play;
    play.StartGame(c.level);
    if (c.framesBeforeTheEnd == 0) {
      play.Perform(c.typed);
      EXPECT_TRUE(play.kit.dialogs.empty());
      EXPECT_EQ(play.game.level, c.level);
      continue;
    }
    // Everything but the completing letter goes first and must stay without effect; the letter
    // itself is then typed alone, inside EndStatus, which turns the end of the program into a
    // status to compare.
    play.Perform(c.typed.substr(0, c.framesBeforeTheEnd - 1));
    EXPECT_TRUE(play.kit.dialogs.empty());
    EXPECT_EQ(EndStatus([&] { play.Perform(c.typed.substr(c.framesBeforeTheEnd - 1, 1)); }), 0);
    EXPECT_EQ(play.DialogTexts(), std::vector<Text>{message});
    ExpectIconsOfPlay(play.kit);
    // The default table, saved best first; no row for the game that was
    // going on.
    EXPECT_EQ(play.game.scoreList.size(), 10u);
    std::vector<std::pair<Text, int32_t>> expected;
    for (const auto& row : play.game.scoreList) expected.emplace_back(row.name, row.level);
    // The file is read back by the test's own reader, so an error in the game's format cannot
    // cancel itself out. That reader makes each byte one character.
    EXPECT_EQ(fake::ScoreRows(play.kit.FileRoot() / "H.score"), expected);
    EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end(),
                               [](const auto& a, const auto& b) { return a.second > b.second; }));
  }
}

}  // namespace
